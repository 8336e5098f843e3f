#include "app/Screens.h"

#include "core/shell/Router.h"
#include "ui/companion/GardenView.h"
#include "ui/design/Dov.h"
#include "ui/settings/SettingsView.h"
#include "ui/editor/AlarmEditorView.h"
#include "ui/onboarding/OnboardingView.h"
#include "ui/stats/StatsView.h"

#include <chrono>
#include <memory>

namespace quellora::app {

Screens::Screens(Router& router, std::function<AppRoute()> newAlarmRoute, HomeBuilder home,
                 std::function<Garden()> garden, Signal<>* stateChanged)
    : m_router(router), m_newAlarmRoute(std::move(newAlarmRoute)), m_home(std::move(home)), m_garden(std::move(garden)),
      m_stateChanged(stateChanged)
{
}

QWidget* Screens::build(const AppRoute& route, QWidget* parent) const
{
    Router* router = &m_router;
    switch (route.kind()) {
    case AppRoute::Kind::dashboard:
        return m_home ? m_home(parent) : nullptr;
    case AppRoute::Kind::editor:
        if (auto* services = m_editor.services ? m_editor.services() : nullptr;
            services && m_editor.clock && m_editor.timers && route.alarm()) {
            return new ui::AlarmEditorView({*services, *router, *m_editor.clock, *m_editor.timers, {}}, *route.alarm(),
                                           parent);
        }
        return nullptr;
    case AppRoute::Kind::companion:
        return new ui::GardenView(*router, m_garden, m_stateChanged, {}, parent);
    case AppRoute::Kind::settings:
        if (auto parts = m_settingsParts ? m_settingsParts() : std::nullopt; parts && parts->clock && parts->timers)
            return new ui::SettingsView(*router, std::move(*parts), {}, parent);
        return nullptr;
    case AppRoute::Kind::stats:
        return new ui::StatsView(*router, m_stats, m_stateChanged, {}, Calendar::current(), parent);
    case AppRoute::Kind::weather:
        return m_weather ? m_weather(parent) : nullptr;
    }
    return nullptr;
}

QWidget* Screens::buildOnboarding(QWidget* parent) const
{
    auto services = m_onboarding.services ? m_onboarding.services() : std::nullopt;
    if (!services)
        return nullptr;
    services->openNewAlarm = [router = &m_router, make = m_newAlarmRoute] {
        if (make)
            router->go(make());
    };
    auto finisher = std::make_shared<onboarding::OnboardingFinish>(std::move(*services));
    return new ui::OnboardingView(
        ui::OnboardingView::Services{
            .hasLid = m_onboarding.hasLid,
            .idleGuardConfig = [finisher] { return finisher->idleGuardConfig(); },
            .changeIdleGuard = [finisher](const std::function<void(IdleGuardConfig&)>& edit) {
                finisher->changeIdleGuard(edit);
            },
            .finish = [finisher](const onboarding::OnboardingFlow& flow, bool createAlarm) {
                finisher->finish(flow, createAlarm);
            },
            .requestWeather = m_onboarding.requestWeather,
            .playWelcomeSound = m_onboarding.playWelcomeSound,
            .guardTimeToday = [](std::int64_t hour, std::int64_t minute) {
                const auto now = std::chrono::time_point_cast<Millis>(std::chrono::system_clock::now());
                return onboarding::guardTimeToday(Calendar::current(), now, hour, minute);
            },
        },
        parent);
}

} // namespace quellora::app
