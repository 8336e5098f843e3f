#pragma once

#include "core/shell/AppRoute.h"
#include "core/util/Signal.h"

#include <vector>

namespace quellora {

// Navigation inside the main window: one current screen and the way back.
// Observers learn of every move through `changed`; the direction of the last
// move is set before the route, so a view reading both in its handler builds
// the right transition.
//
// The composition root owns the one router of the program and hands it to
// the views and menus that move between screens.
class Router {
public:
    Router() = default;
    Router(const Router&) = delete;
    Router& operator=(const Router&) = delete;

    const AppRoute& route() const { return m_route; }
    // True after go(), false after back() and home().
    bool goingForward() const { return m_goingForward; }
    std::size_t depth() const { return m_stack.size(); }

    // Forward to `route`; the current one is remembered even when it is the same.
    void go(AppRoute route);
    // Back one step; with nothing to go back to, the home screen.
    void back();
    // The home screen, forgetting the way back.
    void home();

    Signal<> changed;

private:
    void show(AppRoute route, bool forward);

    AppRoute m_route = AppRoute::dashboard();
    bool m_goingForward = true;
    std::vector<AppRoute> m_stack;
};

} // namespace quellora
