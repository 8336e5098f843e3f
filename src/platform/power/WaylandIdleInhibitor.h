#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <functional>
#include <memory>
#include <vector>

struct wl_display;
struct wl_event_queue;
struct wl_registry;
struct wl_surface;
struct zwp_idle_inhibit_manager_v1;
struct zwp_idle_inhibitor_v1;

namespace quellora::platform {

// The compositor's idle inhibitor (zwp_idle_inhibit_manager_v1, which sway and
// KWin offer) on windows of this program: while a window that holds one is on
// screen, the compositor counts the session as in use, so its idle timeouts
// (swayidle's blanking and locking) do not run. An inhibitor belongs to a
// surface, so it is asked for on the connection the windows are drawn
// through, on a queue of its own that Qt's never dispatches.
class WaylandIdleInhibitor final : public QObject {
    Q_OBJECT
public:
    using SurfaceOf = std::function<wl_surface*(QWindow&)>;

    // Null unless the program draws through Wayland.
    static std::unique_ptr<WaylandIdleInhibitor> forApplication();

    // Asks `display` for its globals and waits for the answer.
    WaylandIdleInhibitor(wl_display* display, SurfaceOf surfaceOf);
    ~WaylandIdleInhibitor() override;
    WaylandIdleInhibitor(const WaylandIdleInhibitor&) = delete;
    WaylandIdleInhibitor& operator=(const WaylandIdleInhibitor&) = delete;

    // Whether the compositor offers inhibitors at all.
    bool isOffered() const { return m_manager != nullptr; }
    // From now on each shown window of `windows` holds one inhibitor and no
    // other window any; a window shown again since holds a new one on its
    // new surface.
    void holdOn(const std::vector<QWindow*>& windows);
    std::size_t held() const { return m_held.size(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Held {
        QPointer<QWindow> window;
        wl_surface* surface = nullptr;
        zwp_idle_inhibitor_v1* inhibitor = nullptr;
    };

    static void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
    static void globalRemoved(void*, wl_registry*, uint32_t) {}
    void drop(std::vector<Held>::iterator held);
    void flush();

    wl_display* const m_display;
    SurfaceOf m_surfaceOf;
    wl_event_queue* m_queue = nullptr;
    wl_display* m_displayOnQueue = nullptr;
    wl_registry* m_registry = nullptr;
    zwp_idle_inhibit_manager_v1* m_manager = nullptr;
    std::vector<Held> m_held;
};

} // namespace quellora::platform
