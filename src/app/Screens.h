#pragma once

#include "core/shell/AppRoute.h"

#include <functional>

class QSettings;
class QWidget;

namespace quellora {
class Clock;
class Router;
class TimerService;
} // namespace quellora

namespace quellora::app {

class ScreenSources;

// Builds the screen of each route. A screen whose parts are not up yet
// (before the engine starts) is null: the root view then shows its backdrop.
class Screens {
public:
    struct Wiring {
        Router& router;
        std::function<AppRoute()> newAlarmRoute; // the editor on a new, unsaved alarm
        ScreenSources& sources;
        QSettings& memory; // interface memories (the wilt sound's episode)
        const Clock& clock;
        TimerService& timers;
    };

    explicit Screens(Wiring wiring);

    QWidget* build(const AppRoute& route, QWidget* parent) const;
    // The first-run layer; null until the engine starts.
    QWidget* buildOnboarding(QWidget* parent) const;

private:
    QWidget* buildHome(QWidget* parent) const;
    QWidget* buildEditor(const AppRoute& route, QWidget* parent) const;

    Wiring m_wiring;
};

} // namespace quellora::app
