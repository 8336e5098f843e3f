/*
 * Runs a libwayland server on a Qt thread and lets a test on another thread steer and inspect it.
 * The constructor starts the thread and has start() open the socket, register the globals of the
 * chosen kind and tie the server's event loop to a QSocketNotifier; from then on dispatch() serves
 * clients and the static handlers record their requests. Apart from socketPath(), the public
 * methods reach this state through onItsThread(), which blocks the caller, so one thread touches
 * the display and the vectors and no lock is needed.
 */
#include "TestCompositor.h"

#include <QTest>

#include <algorithm>

#include <ext-idle-notify-v1-server-protocol.h>
#include <kde-idle-server-protocol.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-server.h>

namespace quellora::testing {

namespace {

// libwayland leaves it to the handler to destroy the resource. Doing so runs the resource's
// destructor callback, which for idle notifications is notificationDestroyed().
void destroyResource(wl_client*, wl_resource* resource)
{
    wl_resource_destroy(resource);
}

// A listening socket at `path`, or -1.
int listenAt(const QByteArray& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Keeps one byte of the zeroed sun_path for the terminating zero: with the 108 bytes Linux
    // gives it, a path of 107 is the longest accepted.
    if (path.size() >= static_cast<qsizetype>(sizeof(address.sun_path)))
        return -1;
    std::copy(path.begin(), path.end(), address.sun_path);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return -1;
    // Once listen() has succeeded the kernel accepts connections into the backlog, so a client may
    // connect before anything here calls accept.
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(socket, 8) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

} // namespace

TestCompositor::TestCompositor(Kind kind)
{
    // The thread stays unstarted and the socket path empty, which is also how the destructor knows
    // that there is nothing to take down.
    if (!m_folder.isValid())
        return;
    m_threadContext = std::make_unique<QObject>();
    // Work is queued to this object and runs on the thread it lives on, so it has to be moved
    // before the first onItsThread() call.
    m_threadContext->moveToThread(&m_thread);
    m_thread.start();
    onItsThread([&] { start(kind); });
}

TestCompositor::~TestCompositor()
{
    if (!m_thread.isRunning())
        return;
    // The order matters. The notifier watches a descriptor that wl_display_destroy closes, and
    // must be deleted on its own thread. Destroying the clients runs the resource destructors,
    // which still reach into m_shell and the vectors, so the shell goes last.
    onItsThread([this] {
        m_events.reset();
        if (m_display) {
            wl_display_destroy_clients(m_display);
            wl_display_destroy(m_display);
            m_shell.reset();
        }
        if (m_silentSocket >= 0)
            ::close(m_silentSocket);
    });
    m_thread.quit();
    m_thread.wait();
}

// Since it returns after `work` has ended, callers may capture their locals by reference. It must
// not be called from the compositor's own thread, not even from inside `work`: that thread would
// wait for itself.
void TestCompositor::onItsThread(const std::function<void()>& work)
{
    QMetaObject::invokeMethod(m_threadContext.get(), work, Qt::BlockingQueuedConnection);
}

void TestCompositor::start(Kind kind)
{
    const QString path = m_folder.filePath(QStringLiteral("wayland-test"));
    const int socket = listenAt(path.toLocal8Bit());
    // No display is made here: a client's connect succeeds through the backlog, and its first
    // roundtrip then waits for a reply that does not come.
    if (kind == Kind::neverAnswering) {
        m_silentSocket = socket;
        if (socket >= 0)
            m_socketPath = path;
        return;
    }
    m_display = wl_display_create();
    // On success the display owns the descriptor and closes it itself; on failure it is still
    // ours. The path stays empty then, and a display already made is left to the destructor.
    if (socket < 0 || wl_display_add_socket_fd(m_display, socket) != 0) {
        if (socket >= 0)
            ::close(socket);
        return;
    }
    wl_global_create(m_display, &wl_seat_interface, 1, this, bindSeat);
    if (kind == Kind::offeringIdleNotifications || kind == Kind::offeringBothIdleProtocols)
        wl_global_create(m_display, &ext_idle_notifier_v1_interface, 1, this, bindNotifier);
    if (kind == Kind::offeringKwinIdle || kind == Kind::offeringBothIdleProtocols)
        wl_global_create(m_display, &org_kde_kwin_idle_interface, 1, this, bindKwinIdle);
    // The shell registers its globals on the same display. This happens before the first dispatch,
    // so a client's first listing already has them.
    if (kind == Kind::showingWindows)
        m_shell = std::make_unique<TestShell>(m_display, outputSize);
    // The event loop's descriptor turns readable when any source inside it does, be it the
    // listening socket or a client, so one notifier covers them.
    m_events = std::make_unique<QSocketNotifier>(wl_event_loop_get_fd(wl_display_get_event_loop(m_display)),
                                                 QSocketNotifier::Read);
    QObject::connect(m_events.get(), &QSocketNotifier::activated, m_events.get(), [this] { dispatch(); });
    // Set last, so a path that is not empty means the compositor is up.
    m_socketPath = path;
}

// Holds the requests of both protocols, and keeps a timeout after its notification has been
// destroyed.
std::vector<std::uint32_t> TestCompositor::requestedTimeouts()
{
    std::vector<std::uint32_t> timeouts;
    onItsThread([&] { timeouts = m_requestedTimeouts; });
    return timeouts;
}

std::size_t TestCompositor::openNotifications()
{
    std::size_t open = 0;
    onItsThread([&] { open = m_notifications.size() + m_kwinTimeouts.size(); });
    return open;
}

std::size_t TestCompositor::openKwinTimeouts()
{
    std::size_t open = 0;
    onItsThread([&] { open = m_kwinTimeouts.size(); });
    return open;
}

void TestCompositor::sendIdled()
{
    onItsThread([this] {
        for (wl_resource* notification : m_notifications)
            ext_idle_notification_v1_send_idled(notification);
        for (wl_resource* timeout : m_kwinTimeouts)
            org_kde_kwin_idle_timeout_send_idle(timeout);
        // Events wait in the client's buffer until flushed. Without this they would stay there
        // until the next dispatch(), which an idle client may not cause.
        wl_display_flush_clients(m_display);
    });
}

void TestCompositor::sendResumed()
{
    onItsThread([this] {
        for (wl_resource* notification : m_notifications)
            ext_idle_notification_v1_send_resumed(notification);
        for (wl_resource* timeout : m_kwinTimeouts)
            org_kde_kwin_idle_timeout_send_resumed(timeout);
        wl_display_flush_clients(m_display);
    });
}

std::vector<TestShell::Toplevel> TestCompositor::toplevels()
{
    std::vector<TestShell::Toplevel> toplevels;
    onItsThread([&] { toplevels = m_shell ? m_shell->toplevels() : toplevels; });
    return toplevels;
}

int TestCompositor::popups()
{
    int popups = 0;
    onItsThread([&] { popups = m_shell ? m_shell->popups() : 0; });
    return popups;
}

void TestCompositor::configureToplevels(QSize size, bool fullScreen)
{
    onItsThread([&] {
        if (m_shell)
            m_shell->configureToplevels(size, fullScreen);
        wl_display_flush_clients(m_display);
    });
}

std::vector<std::uint32_t> TestCompositor::inhibitedSurfaces()
{
    std::vector<std::uint32_t> ids;
    onItsThread([&] {
        if (m_shell)
            ids = m_shell->inhibitedSurfaces();
    });
    // The shell lists them by resource address, which differs from run to run; sorted, they can be
    // compared with a sorted expectation.
    std::sort(ids.begin(), ids.end());
    return ids;
}

void TestCompositor::closeToplevels()
{
    onItsThread([&] {
        if (m_shell)
            m_shell->closeToplevels();
        wl_display_flush_clients(m_display);
    });
}

bool TestCompositor::clientCaughtUp(int deadlineMs)
{
    // Qt answers a ping as it reads it, and what an event before it asked of
    // the window (a close) is done at the next turn of its loop: a second
    // ping is answered only after that turn.
    for (int round = 0; round < 2; ++round) {
        std::uint32_t ping = 0;
        onItsThread([&] {
            if (m_shell)
                ping = m_shell->ping();
            wl_display_flush_clients(m_display);
        });
        const auto answered = [&] {
            bool yes = false;
            // Without a shell this stays false, so the call waits out the deadline and returns
            // false.
            onItsThread([&] { yes = m_shell && m_shell->answered(ping); });
            return yes;
        };
        // qWaitFor runs the caller's event loop while it polls, which lets a client living on that
        // same thread read the ping and answer. The deadline counts per round: 1000 ms may take up
        // to 2000.
        if (!QTest::qWaitFor(answered, deadlineMs))
            return false;
    }
    return true;
}

void TestCompositor::leaveNextToplevelUnconfigured()
{
    onItsThread([&] {
        if (m_shell)
            m_shell->leaveNextToplevelUnconfigured();
    });
}

void TestCompositor::hideToplevels()
{
    onItsThread([&] {
        if (m_shell)
            m_shell->hideToplevels();
    });
}

void TestCompositor::dispatch()
{
    // A timeout of 0 handles what is ready and returns, since the waiting is done by the Qt event
    // loop. Replies made on the way go out with the flush.
    wl_event_loop_dispatch(wl_display_get_event_loop(m_display), 0);
    wl_display_flush_clients(m_display);
}

void TestCompositor::bindSeat(wl_client* client, void*, std::uint32_t version, std::uint32_t id)
{
    // The client asks nothing of the seat but to name it.
    wl_resource_create(client, &wl_seat_interface, static_cast<int>(version), id);
}

void TestCompositor::bindNotifier(wl_client* client, void* data, std::uint32_t version, std::uint32_t id)
{
    // `struct` is needed because the protocol header also declares a wl_interface variable of this
    // name. The handlers stand in the order of the protocol's requests.
    static const struct ext_idle_notifier_v1_interface notifierRequests {
        destroyResource, getIdleNotification
    };
    wl_resource* notifier = wl_resource_create(client, &ext_idle_notifier_v1_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(notifier, &notifierRequests, data, nullptr);
}

void TestCompositor::getIdleNotification(wl_client* client, wl_resource* notifier, std::uint32_t id,
                                         std::uint32_t timeout, wl_resource*)
{
    static const struct ext_idle_notification_v1_interface notificationRequests {
        destroyResource
    };
    auto* self = static_cast<TestCompositor*>(wl_resource_get_user_data(notifier));
    wl_resource* notification =
        wl_resource_create(client, &ext_idle_notification_v1_interface, wl_resource_get_version(notifier), id);
    // The destructor callback also runs when the client disconnects, so sendIdled() and
    // sendResumed() do not meet a resource that is gone.
    wl_resource_set_implementation(notification, &notificationRequests, self, notificationDestroyed);
    self->m_notifications.push_back(notification);
    self->m_requestedTimeouts.push_back(timeout);
}

void TestCompositor::bindKwinIdle(wl_client* client, void* data, std::uint32_t version, std::uint32_t id)
{
    static const struct org_kde_kwin_idle_interface idleRequests {
        getKwinTimeout
    };
    wl_resource* idle = wl_resource_create(client, &org_kde_kwin_idle_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(idle, &idleRequests, data, nullptr);
}

void TestCompositor::getKwinTimeout(wl_client* client, wl_resource* idle, std::uint32_t id, wl_resource*,
                                    std::uint32_t timeout)
{
    // The second request is taken and ignored, but its slot still needs a function for libwayland
    // to call.
    static const struct org_kde_kwin_idle_timeout_interface timeoutRequests {
        destroyResource, [](wl_client*, wl_resource*) {}
    };
    auto* self = static_cast<TestCompositor*>(wl_resource_get_user_data(idle));
    wl_resource* resource =
        wl_resource_create(client, &org_kde_kwin_idle_timeout_interface, wl_resource_get_version(idle), id);
    wl_resource_set_implementation(resource, &timeoutRequests, self, notificationDestroyed);
    self->m_kwinTimeouts.push_back(resource);
    self->m_requestedTimeouts.push_back(timeout);
}

// Serves both protocols: the resource is in one of the two lists, and erasing it from the other
// does nothing.
void TestCompositor::notificationDestroyed(wl_resource* notification)
{
    auto* self = static_cast<TestCompositor*>(wl_resource_get_user_data(notification));
    std::erase(self->m_notifications, notification);
    std::erase(self->m_kwinTimeouts, notification);
}

} // namespace quellora::testing
