/*
 * Keeps the current route and a stack of earlier ones; moves end in show(), which stores direction
 * and route before it signals `changed`.
 */
#include "core/shell/Router.h"

#include <utility>

namespace quellora {

void Router::go(AppRoute route)
{
    // Pushed first, because show() overwrites m_route.
    m_stack.push_back(m_route);
    show(std::move(route), true);
}

void Router::back()
{
    AppRoute previous = AppRoute::dashboard();
    if (!m_stack.empty()) {
        previous = std::move(m_stack.back());
        m_stack.pop_back();
    }
    show(std::move(previous), false);
}

void Router::home()
{
    m_stack.clear();
    show(AppRoute::dashboard(), false);
}

void Router::show(AppRoute route, bool forward)
{
    m_goingForward = forward;
    m_route = std::move(route);
    changed();
}

} // namespace quellora
