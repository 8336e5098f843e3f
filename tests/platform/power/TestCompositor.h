#pragma once

#include "TestShell.h"

#include <QSocketNotifier>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct wl_client;
struct wl_display;
struct wl_resource;

namespace quellora::testing {

// A Wayland compositor of the test's own, on a thread of its own so that a
// client may wait for it: a seat and, when asked for, idle notifications
// (ext-idle-notify-v1, KWin's older org_kde_kwin_idle, or both) that the test
// sends by hand, or the windows of a Qt program (TestShell). No input, no
// drawing.
class TestCompositor {
public:
    enum class Kind {
        offeringIdleNotifications,
        offeringKwinIdle,
        offeringBothIdleProtocols,
        withoutIdleNotifications,
        neverAnswering,
        showingWindows
    };

    explicit TestCompositor(Kind kind);
    ~TestCompositor();
    TestCompositor(const TestCompositor&) = delete;
    TestCompositor& operator=(const TestCompositor&) = delete;

    // The socket a client connects to (a path, as WAYLAND_DISPLAY may be);
    // empty when the compositor could not start.
    const QString& socketPath() const { return m_socketPath; }

    // The timeout of every idle notification clients asked for, in order.
    std::vector<std::uint32_t> requestedTimeouts();
    // Those of either protocol, or of KWin's alone.
    std::size_t openNotifications();
    std::size_t openKwinTimeouts();
    void sendIdled();
    void sendResumed();

    // The windows of a compositor `showingWindows`, on its one output.
    static constexpr QSize outputSize{1280, 800};
    std::vector<TestShell::Toplevel> toplevels();
    int popups();
    std::vector<std::uint32_t> inhibitedSurfaces();
    void configureToplevels(QSize size, bool fullScreen);
    void hideToplevels();
    void closeToplevels();
    void leaveNextToplevelUnconfigured();
    // Returns once the client has handled every event sent before, a close
    // too (false: it did not answer by the deadline).
    bool clientCaughtUp(int deadlineMs);

private:
    static void bindSeat(wl_client* client, void* data, std::uint32_t version, std::uint32_t id);
    static void bindNotifier(wl_client* client, void* data, std::uint32_t version, std::uint32_t id);
    static void bindKwinIdle(wl_client* client, void* data, std::uint32_t version, std::uint32_t id);
    static void getKwinTimeout(wl_client* client, wl_resource* idle, std::uint32_t id, wl_resource* seat,
                               std::uint32_t timeout);
    static void getIdleNotification(wl_client* client, wl_resource* notifier, std::uint32_t id, std::uint32_t timeout,
                                    wl_resource* seat);
    static void notificationDestroyed(wl_resource* notification);
    // Runs `work` on the compositor's thread and waits for it.
    void onItsThread(const std::function<void()>& work);
    void start(Kind kind);
    void dispatch();

    QTemporaryDir m_folder;
    QString m_socketPath;
    QThread m_thread;
    std::unique_ptr<QObject> m_threadContext;
    // Touched on the compositor's thread only.
    wl_display* m_display = nullptr;
    // The socket of one that never answers: connections wait in its backlog.
    int m_silentSocket = -1;
    std::unique_ptr<QSocketNotifier> m_events;
    std::vector<wl_resource*> m_notifications;
    std::vector<wl_resource*> m_kwinTimeouts;
    std::vector<std::uint32_t> m_requestedTimeouts;
    std::unique_ptr<TestShell> m_shell;
};

} // namespace quellora::testing
