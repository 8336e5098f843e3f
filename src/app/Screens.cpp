/*
 * Turns a route into a new widget, fetching what the screen needs from ScreenSources at that
 * moment. Screens whose parts come with the engine give null while those parts are absent; the
 * companion and statistics pages get a closure and a change signal instead, so they can be built
 * at any time and read again later. The first-run walk is no route and has its own call. Widgets
 * keep references to the wired objects, which have to outlive them.
 */
#include "app/Screens.h"

#include "app/ScreenSources.h"
#include "core/editor/EditorServices.h"
#include "core/shell/Router.h"
#include "ui/companion/GardenView.h"
#include "ui/design/Dov.h"
#include "ui/editor/AlarmEditorView.h"
#include "ui/home/DashboardView.h"
#include "ui/onboarding/OnboardingView.h"
#include "ui/settings/SettingsView.h"
#include "ui/stats/StatsView.h"
#include "ui/weather/WeatherView.h"

#include <QSettings>

#include <memory>

namespace quellora::app {

Screens::Screens(Wiring wiring) : m_wiring(std::move(wiring)) {}

// Makes a fresh widget at each call, owned by the parent if one is given. Null means there is
// nothing to show for the route yet, so the caller has to check.
QWidget* Screens::build(const AppRoute& route, QWidget* parent) const
{
    Router& router = m_wiring.router;
    ScreenSources& sources = m_wiring.sources;
    switch (route.kind()) {
    case AppRoute::Kind::dashboard:
        return buildHome(parent);
    case AppRoute::Kind::editor:
        return buildEditor(route, parent);
    case AppRoute::Kind::companion:
        return new ui::GardenView(
            router, m_wiring.clock, [&sources] { return sources.garden(); }, &sources.storeChanged(), parent);
    case AppRoute::Kind::settings:
        // The clock and the timers are pointers inside the parts and can be null even when the
        // parts are there, so both are checked before the view is made.
        if (auto parts = sources.settingsParts(); parts && parts->clock && parts->timers)
            return new ui::SettingsView(router, std::move(*parts), {}, parent);
        return nullptr;
    case AppRoute::Kind::stats:
        return new ui::StatsView(
            router, m_wiring.clock, [&sources] { return sources.stats(); }, &sources.storeChanged(),
            Calendar::current(), parent);
    case AppRoute::Kind::weather:
        if (auto weather = sources.weatherSources())
            return new ui::WeatherView(router, m_wiring.clock, std::move(*weather), parent);
        return nullptr;
    }
    // Reached only by a kind that has no case above; without a default, a compiler can point out a
    // missing one.
    return nullptr;
}

QWidget* Screens::buildHome(QWidget* parent) const
{
    auto services = m_wiring.sources.homeServices(m_wiring.router);
    if (!services)
        return nullptr;
    QSettings& memory = m_wiring.memory;
    // The sources leave the interface memory open, so recall and remember are filled in here,
    // before the services are moved into the view.
    services->recall = [&memory](const std::string& key) -> std::optional<std::string> {
        const QVariant value = memory.value(QString::fromStdString(key));
        // A key never stored gives an invalid value and so nullopt, while a stored empty text
        // comes back as an empty string: the view can tell the two apart.
        return value.isValid() ? std::optional(value.toString().toStdString()) : std::nullopt;
    };
    services->remember = [&memory](const std::string& key, const std::string& value) {
        memory.setValue(QString::fromStdString(key), QString::fromStdString(value));
    };
    return new ui::DashboardView(std::move(*services), std::nullopt, parent);
}

QWidget* Screens::buildEditor(const AppRoute& route, QWidget* parent) const
{
    editor::EditorServices* services = m_wiring.sources.editorServices();
    // An editor route that carries no alarm also gives null, which makes the dereference below
    // valid.
    if (!services || !route.alarm())
        return nullptr;
    return new ui::AlarmEditorView({*services, m_wiring.router, m_wiring.clock, m_wiring.timers, {}}, *route.alarm(),
                                   parent);
}

QWidget* Screens::buildOnboarding(QWidget* parent) const
{
    ScreenSources& sources = m_wiring.sources;
    auto services = sources.onboardingServices();
    if (!services)
        return nullptr;
    // Holds the router's address and its own copy of the route maker, so it does not depend on
    // this Screens object. Without a maker it does nothing.
    services->openNewAlarm = [router = &m_wiring.router, make = m_wiring.newAlarmRoute] {
        if (make)
            router->go(make());
    };
    // Has to come after openNewAlarm is set, since the services are moved away here. The closures
    // below share this one finisher, so Idle Guard changes and the final step act on the same
    // object, which lives as long as any of them.
    auto finisher = std::make_shared<onboarding::OnboardingFinish>(std::move(*services));
    // Whether there is a lid is asked once, now; the closures ask their sources each time they are
    // called.
    return new ui::OnboardingView(
        ui::OnboardingView::Services{
            .hasLid = sources.hasLid(),
            .idleGuardConfig = [finisher] { return finisher->idleGuardConfig(); },
            .changeIdleGuard =
                [finisher](const std::function<void(IdleGuardConfig&)>& edit) { finisher->changeIdleGuard(edit); },
            .finish = [finisher](const onboarding::OnboardingFlow& flow,
                                 bool createAlarm) { finisher->finish(flow, createAlarm); },
            .requestWeather = [&sources] { sources.requestLocation(); },
            .playWelcomeSound = [&sources] { sources.playWelcomeSound(); },
            .guardTimeToday =
                [&clock = m_wiring.clock](std::int64_t hour, std::int64_t minute) {
                    // Takes the current time at each call, so a walk left open past midnight gets
                    // the new day.
                    return onboarding::guardTimeToday(Calendar::current(), clock.now(), hour, minute);
                },
            .use24HourClock =
                [&sources] {
                    const editor::EditorServices* editor = sources.editorServices();
                    // Without editor services the answer is false, the 12-hour clock.
                    return editor && editor->use24HourClock();
                },
        },
        parent);
}

} // namespace quellora::app
