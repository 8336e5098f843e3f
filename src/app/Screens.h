#pragma once

#include "core/model/Garden.h"
#include "core/shell/AppRoute.h"
#include "core/util/Signal.h"

#include <functional>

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

// Builds the screen of each route. Screens that later versions bring are
// labelled stand-ins; the navigation between them is real.
class Screens {
public:
    // The companion page reads `garden` and follows `stateChanged`.
    Screens(Router& router, std::function<AppRoute()> newAlarmRoute, std::function<Garden()> garden = {},
            Signal<>* stateChanged = nullptr);

    // What the alarm editor runs on; until it is given, the editor route
    // shows a stand-in.
    struct EditorWiring {
        std::function<editor::EditorServices*()> services;
        const Clock* clock = nullptr;
        TimerService* timers = nullptr;
    };
    void setEditor(EditorWiring wiring) { m_editor = std::move(wiring); }

    QWidget* build(const AppRoute& route, QWidget* parent) const;
    // The first-run layer; `finish` marks it done.
    QWidget* buildOnboarding(QWidget* parent, std::function<void()> finish) const;

private:
    Router& m_router;
    std::function<AppRoute()> m_newAlarmRoute;
    std::function<Garden()> m_garden;
    Signal<>* m_stateChanged;
    EditorWiring m_editor;
};

} // namespace quellora::app
