/*
 * Keeps one Wayland idle inhibitor on the surface of each visible window handed to holdOn(). The
 * constructor finds the compositor's inhibit manager through an event queue of its own; holdOn()
 * then brings the held windows in line with the given ones, dropping first and adding after. An
 * event filter on each held window drops its inhibitor when the window hides or its surface is
 * about to go. Requests are buffered by the client library, so whoever adds or drops ends with a
 * flush.
 */
#include "platform/power/WaylandIdleInhibitor.h"

#include "platform/util/QtWaylandHandles.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>

#include <algorithm>
#include <cstring>

#include <idle-inhibit-unstable-v1-client-protocol.h>
#include <wayland-client.h>

namespace quellora::platform {

std::unique_ptr<WaylandIdleInhibitor> WaylandIdleInhibitor::forApplication()
{
    wl_display* display = applicationWaylandDisplay();
    if (!display)
        return nullptr;
    return std::make_unique<WaylandIdleInhibitor>(display, waylandSurfaceOf);
}

WaylandIdleInhibitor::WaylandIdleInhibitor(wl_display* display, SurfaceOf surfaceOf)
    : m_display(display), m_surfaceOf(std::move(surfaceOf))
{
    static const wl_registry_listener listener{global, globalRemoved};
    m_queue = wl_display_create_queue(m_display);
    // Objects made through the wrapper inherit its queue, so the registry's events arrive there
    // from the very first one. Setting the queue on the display itself would also affect what Qt
    // creates from it.
    m_displayOnQueue = static_cast<wl_display*>(wl_proxy_create_wrapper(m_display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(m_displayOnQueue), m_queue);
    m_registry = wl_display_get_registry(m_displayOnQueue);
    wl_registry_add_listener(m_registry, &listener, this);
    // Every global is announced before the answer to this.
    wl_display_roundtrip_queue(m_display, m_queue);
}

WaylandIdleInhibitor::~WaylandIdleInhibitor()
{
    // Qt closes its connection when the application ends: whatever was made
    // on it went with it.
    if (!QCoreApplication::instance())
        return;
    while (!m_held.empty())
        drop(m_held.begin());
    if (m_manager)
        zwp_idle_inhibit_manager_v1_destroy(m_manager);
    wl_registry_destroy(m_registry);
    wl_proxy_wrapper_destroy(m_displayOnQueue);
    flush();
    // Goes last, since the proxies attached to a queue have to be gone before it.
    wl_event_queue_destroy(m_queue);
}

void WaylandIdleInhibitor::global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    auto* self = static_cast<WaylandIdleInhibitor*>(data);
    if (!self->m_manager && std::strcmp(interface, zwp_idle_inhibit_manager_v1_interface.name) == 0)
        self->m_manager = static_cast<zwp_idle_inhibit_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_idle_inhibit_manager_v1_interface, 1));
}

void WaylandIdleInhibitor::holdOn(const std::vector<QWindow*>& windows)
{
    // Globals announced since (a display plugged in) would pile up unread.
    wl_display_dispatch_queue_pending(m_display, m_queue);
    const auto listed = [&](const QWindow* window) {
        return std::find(windows.begin(), windows.end(), window) != windows.end();
    };
    for (auto held = m_held.begin(); held != m_held.end();) {
        QWindow* window = held->window;
        // A window hidden and shown again may have a new surface, so the stored one is compared
        // with the current one. An empty list of windows fails the test for every entry and so
        // lets go of all holds.
        if (!window || !listed(window) || !window->isVisible() || m_surfaceOf(*window) != held->surface) {
            drop(held);
            // Erasing invalidates the iterator, so the scan starts over; entries already kept pass
            // the same test again.
            held = m_held.begin();
        } else {
            ++held;
        }
    }
    // Without the protocol nothing is held, and no window gets an event filter.
    if (!m_manager)
        return;
    for (QWindow* window : windows) {
        // Worked out anew for each window, so one that is listed twice still gets a single
        // inhibitor.
        const bool holds =
            std::any_of(m_held.begin(), m_held.end(), [&](const Held& held) { return held.window == window; });
        wl_surface* surface = window && window->isVisible() && !holds ? m_surfaceOf(*window) : nullptr;
        if (!surface)
            continue;
        m_held.push_back({window, surface, zwp_idle_inhibit_manager_v1_create_inhibitor(m_manager, surface)});
        window->installEventFilter(this);
    }
    flush();
}

// A window hidden loses its surface; its inhibitor goes first.
bool WaylandIdleInhibitor::eventFilter(QObject* watched, QEvent* event)
{
    const bool surfaceEnds = event->type() == QEvent::Hide
                             || (event->type() == QEvent::PlatformSurface
                                 && static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType()
                                        == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed);
    if (!surfaceEnds)
        return false;
    const auto held =
        std::find_if(m_held.begin(), m_held.end(), [&](const Held& entry) { return entry.window == watched; });
    if (held != m_held.end()) {
        drop(held);
        flush();
    }
    // False lets the window handle the event as usual.
    return false;
}

void WaylandIdleInhibitor::drop(std::vector<Held>::iterator held)
{
    zwp_idle_inhibitor_v1_destroy(held->inhibitor);
    if (held->window)
        held->window->removeEventFilter(this);
    m_held.erase(held);
}

void WaylandIdleInhibitor::flush()
{
    wl_display_flush(m_display);
}

} // namespace quellora::platform
