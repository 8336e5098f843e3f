#pragma once

#include "core/model/Garden.h"
#include "core/settings/SettingsScreenParts.h"
#include "core/onboarding/OnboardingFinish.h"
#include "core/shell/AppRoute.h"
#include "core/util/Signal.h"
#include "ui/stats/StatsView.h"

#include <functional>
#include <optional>

class QWidget;

namespace quellora {
class Clock;
class Router;
class TimerService;
} // namespace quellora

namespace quellora::editor {
class EditorServices;
}

namespace quellora::app {

// Builds the screen of each route. A screen whose services are not up yet
// (before the engine starts) is null: the root view then shows its backdrop.
class Screens {
public:
    // `home` builds the home screen, or gives null while it cannot yet. The
    // companion page reads `garden` and follows `stateChanged`.
    using HomeBuilder = std::function<QWidget*(QWidget* parent)>;

    Screens(Router& router, std::function<AppRoute()> newAlarmRoute, HomeBuilder home = {},
            std::function<Garden()> garden = {}, Signal<>* stateChanged = nullptr);

    // Where the settings screen finds the store and the guards; without
    // them (before the engine runs) the route has no screen.
    void setSettingsParts(std::function<std::optional<SettingsScreenParts>()> parts)
    {
        m_settingsParts = std::move(parts);
    }

    // Builds the weather screen, or gives null while it cannot yet.
    using WeatherBuilder = std::function<QWidget*(QWidget* parent)>;
    void setWeatherBuilder(WeatherBuilder weather) { m_weather = std::move(weather); }

    // What the alarm editor runs on; until it is given, the editor route
    // has no screen.
    struct EditorWiring {
        std::function<editor::EditorServices*()> services;
        const Clock* clock = nullptr;
        TimerService* timers = nullptr;
    };
    void setEditor(EditorWiring wiring) { m_editor = std::move(wiring); }

    QWidget* build(const AppRoute& route, QWidget* parent) const;
    // What the statistics screen reads; it follows `stateChanged` too.
    void setStatsSource(std::function<ui::StatsInput()> source) { m_stats = std::move(source); }
    // What the first-run walk works with; without services (before the
    // engine starts) there is no layer.
    struct OnboardingWiring {
        std::function<std::optional<onboarding::OnboardingServices>()> services;
        bool hasLid = false;
        std::function<void()> playWelcomeSound;
        std::function<void()> requestWeather;
    };
    void setOnboarding(OnboardingWiring wiring) { m_onboarding = std::move(wiring); }
    // The first-run layer.
    QWidget* buildOnboarding(QWidget* parent) const;

private:
    Router& m_router;
    std::function<AppRoute()> m_newAlarmRoute;
    HomeBuilder m_home;
    std::function<Garden()> m_garden;
    Signal<>* m_stateChanged;
    std::function<std::optional<SettingsScreenParts>()> m_settingsParts;
    WeatherBuilder m_weather;
    std::function<ui::StatsInput()> m_stats;
    OnboardingWiring m_onboarding;
    EditorWiring m_editor;
};

} // namespace quellora::app
