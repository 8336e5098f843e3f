#pragma once

#include <QSocketNotifier>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <vector>

struct wl_client;
struct wl_display;
struct wl_resource;

namespace quellora::testing {

// A Wayland compositor of the test's own, on this thread's event loop: a
// seat and, when asked for, idle notifications (ext-idle-notify-v1) that
// the test sends by hand. No output, no input, no drawing.
class TestCompositor {
public:
    explicit TestCompositor(bool offersIdleNotifications);
    ~TestCompositor();
    TestCompositor(const TestCompositor&) = delete;
    TestCompositor& operator=(const TestCompositor&) = delete;

    // The socket a client connects to (a path, as WAYLAND_DISPLAY may be);
    // empty when the compositor could not start.
    const QString& socketPath() const { return m_socketPath; }

    // The timeout of every idle notification clients asked for, in order.
    const std::vector<std::uint32_t>& requestedTimeouts() const { return m_requestedTimeouts; }
    std::size_t openNotifications() const { return m_notifications.size(); }
    void sendIdled();
    void sendResumed();

private:
    static void bindSeat(wl_client* client, void* data, std::uint32_t version, std::uint32_t id);
    static void bindNotifier(wl_client* client, void* data, std::uint32_t version, std::uint32_t id);
    static void getIdleNotification(wl_client* client, wl_resource* notifier, std::uint32_t id, std::uint32_t timeout,
                                    wl_resource* seat);
    static void notificationDestroyed(wl_resource* notification);
    void dispatch();

    QTemporaryDir m_folder;
    QString m_socketPath;
    wl_display* m_display = nullptr;
    std::unique_ptr<QSocketNotifier> m_events;
    std::vector<wl_resource*> m_notifications;
    std::vector<std::uint32_t> m_requestedTimeouts;
};

} // namespace quellora::testing
