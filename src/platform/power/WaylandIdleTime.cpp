/*
 * Keeps a Wayland client connection of its own and turns the compositor's idle and resumed events
 * into one time point, idleSince, from which seconds() measures. The constructor only sends
 * requests; the registry's answers then supply a seat and a notifier, and the sync callback uses
 * them to ask for the notification. Events come in through readWithoutWaiting(), run by the socket
 * notifier in the event loop and by seconds() itself. A failure is only recorded as a flag, and
 * the next seconds() call drops the connection for good.
 */
#include "platform/power/WaylandIdleTime.h"

#include <QDeadlineTimer>
#include <QSocketNotifier>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include <ext-idle-notify-v1-client-protocol.h>
#include <kde-idle-client-protocol.h>
#include <poll.h>
#include <wayland-client.h>

namespace quellora::platform {

// Listeners are registered with this object's address as their data, so it must stay where it was
// built until its proxies are destroyed.
struct WaylandIdleTime::Connection {
    using SteadyTime = std::chrono::steady_clock::time_point;

    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_seat* seat = nullptr;
    ext_idle_notifier_v1* notifier = nullptr;
    ext_idle_notification_v1* notification = nullptr;
    // KWin's older protocol, asked only where the newer one is missing.
    org_kde_kwin_idle* kwinIdle = nullptr;
    org_kde_kwin_idle_timeout* kwinTimeout = nullptr;
    wl_callback* globalsListed = nullptr;
    std::unique_ptr<QSocketNotifier> readable;
    // When the seat's last input came, once the compositor has said it is idle.
    std::optional<SteadyTime> idleSince;
    // Never cleared once set: reads stop and isReady() stays false.
    bool failed = false;
    // The first question waits a moment for the compositor to agree, since it
    // may be the only one (the self-test asks once); later ones never wait.
    bool agreementAwaited = false;

    explicit Connection(wl_display* connected);
    ~Connection();

    // Ready means the notification has been requested, not that an idle event has come; until one
    // does, seconds() reports 0.
    bool isReady() const { return (notification != nullptr || kwinTimeout != nullptr) && !failed; }
    // Handles what the compositor has sent, without waiting for more.
    void readWithoutWaiting();
    void awaitAgreement();
    void flush();

    static void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
    static void globalRemoved(void*, wl_registry*, uint32_t) {}
    static void listed(void* data, wl_callback* callback, uint32_t);
    static void idled(void* data, ext_idle_notification_v1*);
    static void resumed(void* data, ext_idle_notification_v1*);
    static void kwinIdled(void* data, org_kde_kwin_idle_timeout*);
    static void kwinResumed(void* data, org_kde_kwin_idle_timeout*);

    static const wl_registry_listener registryListener;
    static const wl_callback_listener listedListener;
    static const ext_idle_notification_v1_listener notificationListener;
    static const org_kde_kwin_idle_timeout_listener kwinTimeoutListener;
};

const wl_registry_listener WaylandIdleTime::Connection::registryListener{global, globalRemoved};
const wl_callback_listener WaylandIdleTime::Connection::listedListener{listed};
const ext_idle_notification_v1_listener WaylandIdleTime::Connection::notificationListener{idled, resumed};
const org_kde_kwin_idle_timeout_listener WaylandIdleTime::Connection::kwinTimeoutListener{kwinIdled, kwinResumed};

WaylandIdleTime::Connection::Connection(wl_display* connected) : display(connected)
{
    registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, this);
    // Answered after every global has been announced.
    globalsListed = wl_display_sync(display);
    wl_callback_add_listener(globalsListed, &listedListener, this);
    flush();
    readable = std::make_unique<QSocketNotifier>(wl_display_get_fd(display), QSocketNotifier::Read);
    QObject::connect(readable.get(), &QSocketNotifier::activated, readable.get(), [this] { readWithoutWaiting(); });
}

// The notifier goes first so that it never watches a closed descriptor, and the display last
// because every proxy destroyed here belongs to it.
WaylandIdleTime::Connection::~Connection()
{
    readable.reset();
    if (notification)
        ext_idle_notification_v1_destroy(notification);
    if (notifier)
        ext_idle_notifier_v1_destroy(notifier);
    if (kwinTimeout)
        org_kde_kwin_idle_timeout_release(kwinTimeout);
    if (kwinIdle)
        org_kde_kwin_idle_destroy(kwinIdle);
    if (seat)
        wl_seat_destroy(seat);
    if (globalsListed)
        wl_callback_destroy(globalsListed);
    if (registry)
        wl_registry_destroy(registry);
    wl_display_disconnect(display);
}

void WaylandIdleTime::Connection::readWithoutWaiting()
{
    if (failed)
        return;
    // Preparing a read is refused while events are still queued, so those are dispatched first.
    while (wl_display_prepare_read(display) != 0)
        wl_display_dispatch_pending(display);
    pollfd descriptor{wl_display_get_fd(display), POLLIN, 0};
    // A zero timeout makes this a mere check for waiting data, which keeps the call from blocking.
    if (::poll(&descriptor, 1, 0) > 0) {
        if (wl_display_read_events(display) != 0)
            failed = true;
    } else {
        // A prepared read must end in either a read or a cancel, otherwise other readers of this
        // display would wait for it.
        wl_display_cancel_read(display);
    }
    if (wl_display_dispatch_pending(display) < 0)
        failed = true;
    // Dispatching may have run listed(), whose request for a notification would otherwise stay in
    // the client's buffer.
    flush();
    // A closed socket stays readable and would wake the event loop again and again. The connection
    // itself is left for seconds() to delete, since this may be running inside the notifier's own
    // signal.
    if (failed)
        readable->setEnabled(false);
}

void WaylandIdleTime::Connection::awaitAgreement()
{
    QDeadlineTimer deadline(agreementWaitMs);
    readWithoutWaiting();
    // One wake-up may bring only part of the answer, so each round waits just for what is left:
    // after 120 ms, the next poll gets about 380 of the 500 ms.
    while (!isReady() && !failed && !deadline.hasExpired()) {
        pollfd descriptor{wl_display_get_fd(display), POLLIN, 0};
        if (::poll(&descriptor, 1, static_cast<int>(deadline.remainingTime())) <= 0)
            break;
        readWithoutWaiting();
    }
}

void WaylandIdleTime::Connection::flush()
{
    // EAGAIN only means the socket is full; the unsent rest stays buffered for a later flush. This
    // must not touch the notifier, which does not exist yet when the constructor calls it.
    if (wl_display_flush(display) < 0 && errno != EAGAIN)
        failed = true;
}

// Binds the first global of each kind and ignores later ones, so with several seats only the first
// announced is watched. Nothing is requested from them here, as the seat and the notifier may be
// announced in either order.
void WaylandIdleTime::Connection::global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                                         uint32_t)
{
    auto* self = static_cast<Connection*>(data);
    if (!self->seat && std::strcmp(interface, wl_seat_interface.name) == 0)
        self->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (!self->notifier && std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0)
        self->notifier =
            static_cast<ext_idle_notifier_v1*>(wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
    else if (!self->kwinIdle && std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0)
        self->kwinIdle =
            static_cast<org_kde_kwin_idle*>(wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, 1));
}

void WaylandIdleTime::Connection::listed(void* data, wl_callback* callback, uint32_t)
{
    auto* self = static_cast<Connection*>(data);
    // Cleared along with the destruction so that the destructor does not destroy the callback a
    // second time.
    wl_callback_destroy(callback);
    self->globalsListed = nullptr;
    // The newer protocol wins when both are offered. The two requests take the seat and the
    // timeout in opposite order.
    if (self->seat && self->notifier) {
        self->notification = ext_idle_notifier_v1_get_idle_notification(self->notifier, idleAfterMs, self->seat);
        ext_idle_notification_v1_add_listener(self->notification, &notificationListener, self);
    } else if (self->seat && self->kwinIdle) {
        self->kwinTimeout = org_kde_kwin_idle_get_idle_timeout(self->kwinIdle, self->seat, idleAfterMs);
        org_kde_kwin_idle_timeout_add_listener(self->kwinTimeout, &kwinTimeoutListener, self);
    } else {
        // Nothing will ever answer here.
        self->failed = true;
    }
}

void WaylandIdleTime::Connection::idled(void* data, ext_idle_notification_v1*)
{
    // The event comes only after the seat has been quiet for idleAfterMs, so that second is
    // counted back in: an event handled at 10.0 s gives 9.0 s, and a question at 12.5 s is
    // answered with 3.5.
    static_cast<Connection*>(data)->idleSince =
        std::chrono::steady_clock::now() - std::chrono::milliseconds(idleAfterMs);
}

void WaylandIdleTime::Connection::resumed(void* data, ext_idle_notification_v1*)
{
    static_cast<Connection*>(data)->idleSince.reset();
}

void WaylandIdleTime::Connection::kwinIdled(void* data, org_kde_kwin_idle_timeout*)
{
    idled(data, nullptr);
}

void WaylandIdleTime::Connection::kwinResumed(void* data, org_kde_kwin_idle_timeout*)
{
    resumed(data, nullptr);
}

WaylandIdleTime::WaylandIdleTime(const QString& displayName)
{
    // Without a name, or when connecting fails, m_connection stays null and every question is
    // answered with nothing.
    if (displayName.isEmpty())
        return;
    if (wl_display* display = wl_display_connect(displayName.toLocal8Bit().constData()))
        m_connection = std::make_unique<Connection>(display);
}

// Defined here because the unique_ptr can delete a Connection only where that type is complete.
WaylandIdleTime::~WaylandIdleTime() = default;

std::optional<double> WaylandIdleTime::seconds()
{
    if (!m_connection)
        return std::nullopt;
    // The answer may be asked for before the event loop has had a turn.
    if (!std::exchange(m_connection->agreementAwaited, true))
        m_connection->awaitAgreement();
    else
        m_connection->readWithoutWaiting();
    // Checked after the read, which may be what discovers the failure. Resetting also makes
    // isConnected() false, and no reconnection is tried.
    if (m_connection->failed) {
        m_connection.reset();
        return std::nullopt;
    }
    if (!m_connection->isReady())
        return std::nullopt;
    // Input came within the last second, or no idle event has arrived yet, so this answer can be
    // up to a second short.
    if (!m_connection->idleSince)
        return 0.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - *m_connection->idleSince).count();
}

QString waylandDisplayOfThisSession()
{
    return qEnvironmentVariable("WAYLAND_DISPLAY");
}

} // namespace quellora::platform
