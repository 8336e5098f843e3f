#include "app/Screens.h"

#include "core/shell/Router.h"
#include "ui/companion/GardenView.h"
#include "ui/design/Dov.h"
#include "ui/settings/SettingsView.h"
#include "ui/editor/AlarmEditorView.h"
#include "ui/shell/PlaceholderScreen.h"
#include "ui/shell/RootBackground.h"
#include "ui/onboarding/OnboardingView.h"
#include "ui/stats/StatsView.h"

#include <QPainter>

#include <chrono>
#include <memory>

namespace quellora::app {

namespace {

// The onboarding stand-in covers everything below it with the backdrop.
class OnboardingStandIn final : public QWidget {
public:
    OnboardingStandIn(QWidget* parent, std::function<void()> finish) : QWidget(parent)
    {
        setObjectName(QStringLiteral("onboarding"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        auto* inner = new ui::PlaceholderScreen(QStringLiteral("Welcome to Quellora"), nullptr,
                                                {{QStringLiteral("Get started"), std::move(finish)}}, this);
        m_inner = inner;
    }

protected:
    void resizeEvent(QResizeEvent*) override { m_inner->setGeometry(rect()); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        ui::paintRootBackground(painter, rect());
    }

private:
    QWidget* m_inner;
};

} // namespace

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
    case AppRoute::Kind::dashboard: {
        if (m_home) {
            if (QWidget* home = m_home(parent))
                return home;
        }
        std::vector<ui::PlaceholderScreen::Link> links;
        if (m_newAlarmRoute)
            links.emplace_back(QStringLiteral("New alarm"), [router, make = m_newAlarmRoute] { router->go(make()); });
        links.emplace_back(QStringLiteral("Companion"), [router] { router->go(AppRoute::companion()); });
        links.emplace_back(QStringLiteral("Settings"), [router] { router->go(AppRoute::settings()); });
        links.emplace_back(QStringLiteral("Statistics"), [router] { router->go(AppRoute::stats()); });
        links.emplace_back(QStringLiteral("Weather"), [router] { router->go(AppRoute::weather()); });
        return new ui::PlaceholderScreen(QStringLiteral("Quellora"), nullptr, std::move(links), parent);
    }
    case AppRoute::Kind::editor:
        if (auto* services = m_editor.services ? m_editor.services() : nullptr;
            services && m_editor.clock && m_editor.timers && route.alarm()) {
            return new ui::AlarmEditorView({*services, *router, *m_editor.clock, *m_editor.timers, {}}, *route.alarm(),
                                           parent);
        }
        return new ui::PlaceholderScreen(QStringLiteral("Alarm"), router, {}, parent);
    case AppRoute::Kind::companion:
        return new ui::GardenView(*router, m_garden, m_stateChanged, {}, parent);
    case AppRoute::Kind::settings:
        if (auto parts = m_settingsParts ? m_settingsParts() : std::nullopt; parts && parts->clock && parts->timers)
            return new ui::SettingsView(*router, std::move(*parts), {}, parent);
        return new ui::PlaceholderScreen(QStringLiteral("Settings"), router, {}, parent);
    case AppRoute::Kind::stats:
        return new ui::StatsView(*router, m_stats, m_stateChanged, {}, Calendar::current(), parent);
    case AppRoute::Kind::weather:
        if (QWidget* screen = m_weather ? m_weather(parent) : nullptr)
            return screen;
        return new ui::PlaceholderScreen(QStringLiteral("Weather"), router, {}, parent);
    }
    return nullptr;
}

QWidget* Screens::buildOnboarding(QWidget* parent, std::function<void()> finish) const
{
    auto services = m_onboarding.services ? m_onboarding.services() : std::nullopt;
    if (!services)
        return new OnboardingStandIn(parent, std::move(finish));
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
