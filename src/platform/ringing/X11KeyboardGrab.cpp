#include "platform/ringing/X11KeyboardGrab.h"

#include "core/util/Log.h"
#include "platform/util/X11Connection.h"

#include <cstdlib>
#include <exception>
#include <string>

#include <xcb/xcb.h>

namespace quellora::platform {

namespace {

// The connection whose keyboard is held, for the terminate handler: a program
// that dies may take long (a core dump) before X sees the client go.
std::atomic<xcb_connection_t*> g_heldOn{nullptr};
std::terminate_handler g_previousTerminate = nullptr;

// Waits until the server has handled it: whoever learns that the ring is
// gone may reach for the keyboard at once, and X serves its clients in no set
// order.
void giveKeyboardBack(xcb_connection_t* connection)
{
    xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
    waitForX11Server(connection);
}

[[noreturn]] void terminateGivingKeyboardBack()
{
    if (xcb_connection_t* connection = g_heldOn.exchange(nullptr))
        giveKeyboardBack(connection);
    if (g_previousTerminate)
        g_previousTerminate();
    std::abort();
}

void installTerminateHandler()
{
    static const bool installed = [] {
        g_previousTerminate = std::set_terminate(terminateGivingKeyboardBack);
        return true;
    }();
    (void)installed;
}

std::int64_t steadyNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string refusalText(std::uint8_t status)
{
    switch (status) {
    case XCB_GRAB_STATUS_ALREADY_GRABBED:
        return "another program holds the keyboard";
    case XCB_GRAB_STATUS_INVALID_TIME:
        return "invalid time";
    case XCB_GRAB_STATUS_NOT_VIEWABLE:
        return "the window is not viewable";
    case XCB_GRAB_STATUS_FROZEN:
        return "the keyboard is frozen by another grab";
    default:
        return "the X server refused the request";
    }
}

} // namespace

std::unique_ptr<X11KeyboardGrab> X11KeyboardGrab::forApplication(std::chrono::milliseconds stallLimit)
{
    xcb_connection_t* connection = applicationX11Connection();
    if (!connection)
        return nullptr;
    return std::unique_ptr<X11KeyboardGrab>(new X11KeyboardGrab(connection, stallLimit));
}

X11KeyboardGrab::X11KeyboardGrab(xcb_connection_t* connection, std::chrono::milliseconds stallLimit)
    : m_connection(connection)
    , m_stallLimit(stallLimit)
{
    installTerminateHandler();
    m_heartbeat.setInterval(std::max(stallLimit / 5, std::chrono::milliseconds(50)));
    QObject::connect(&m_heartbeat, &QTimer::timeout, &m_heartbeat, [this] { beat(); });
    m_watchdog = std::thread([this] { watch(); });
}

X11KeyboardGrab::~X11KeyboardGrab()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        ungrabLocked();
    }
    m_wake.notify_all();
    m_watchdog.join();
}

bool X11KeyboardGrab::grab(quint32 window)
{
    beat();
    std::unique_lock lock(m_mutex);
    auto cookie =
        xcb_grab_keyboard(m_connection, 1, window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    xcb_generic_error_t* error = nullptr;
    xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(m_connection, cookie, &error);
    const std::uint8_t status = reply ? reply->status : std::uint8_t{0xff};
    std::free(reply);
    std::free(error);
    if (status != XCB_GRAB_STATUS_SUCCESS) {
        // Refused to this client: whatever it held is gone.
        m_held = false;
        m_window = 0;
        g_heldOn = nullptr;
        // Retried every second while the ring lasts: one line per new reason.
        if (status != m_lastRefusal)
            log::failure("holding the keyboard for the alarm window", refusalText(status));
        m_lastRefusal = status;
        return false;
    }
    m_lastRefusal = 0;
    m_held = true;
    m_window = window;
    g_heldOn = m_connection;
    lock.unlock();
    m_heartbeat.start();
    m_wake.notify_all();
    return true;
}

bool X11KeyboardGrab::isHeld() const
{
    std::lock_guard lock(m_mutex);
    return m_held;
}

void X11KeyboardGrab::release()
{
    m_heartbeat.stop();
    std::lock_guard lock(m_mutex);
    ungrabLocked();
}

void X11KeyboardGrab::ungrabLocked()
{
    if (!m_held)
        return;
    giveKeyboardBack(m_connection);
    m_held = false;
    m_window = 0;
    g_heldOn = nullptr;
}

// On the main loop, only while the keyboard is held: the loop still answers.
// A hold the watchdog gave up is told here, where logging is safe.
void X11KeyboardGrab::beat()
{
    m_lastBeat = steadyNow();
    if (m_givenUpByWatchdog.exchange(false)) {
        m_heartbeat.stop();
        log::failure("holding the keyboard for the alarm window",
                     "the program stopped answering, so the keyboard was given back");
    }
}

void X11KeyboardGrab::watch()
{
    const auto limit = std::chrono::duration_cast<std::chrono::nanoseconds>(m_stallLimit).count();
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        // Asleep while nothing is held, so an idle program stays idle.
        m_wake.wait(lock, [this] { return m_stopping || m_held; });
        // A stop wakes this wait too: the program's end never waits out a
        // check interval.
        if (m_wake.wait_for(lock, m_stallLimit / 5, [this] { return m_stopping; }))
            break;
        if (m_held && steadyNow() - m_lastBeat.load() > limit) {
            ungrabLocked();
            m_givenUpByWatchdog = true;
        }
    }
}

} // namespace quellora::platform
