#pragma once

#include <QTimer>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

struct xcb_connection_t;

namespace quellora::platform {

// Holds the keyboard of the X display for one window of this program, on
// Qt's own connection to the display. X gives a held keyboard back only when
// asked, when the client disconnects, or, without a word, when the window
// stops being viewable (minimized, unmapped). So this hold is given back on
// every way out: when released, when this object goes, from the terminate
// handler, and from a watchdog thread once the main loop has not answered for
// the stall limit (a hung program must never keep the keyboard for good;
// libxcb may be called from any thread).
class X11KeyboardGrab {
public:
    static constexpr std::chrono::milliseconds defaultStallLimit{5000};

    // Null unless the application draws through X11.
    static std::unique_ptr<X11KeyboardGrab> forApplication(std::chrono::milliseconds stallLimit = defaultStallLimit);
    ~X11KeyboardGrab();
    X11KeyboardGrab(const X11KeyboardGrab&) = delete;
    X11KeyboardGrab& operator=(const X11KeyboardGrab&) = delete;

    // Holds the keyboard for the X window `window`, which must be viewable.
    // False when X refused: another client holds the keyboard, or the window
    // is not mapped. Holding it again for the same window asks X again, since
    // X may have given it up: the window was hidden for a while.
    bool grab(quint32 window);
    bool isHeld() const;
    // Gives the keyboard back; safe when nothing is held.
    void release();

private:
    X11KeyboardGrab(xcb_connection_t* connection, std::chrono::milliseconds stallLimit);

    void beat();
    void watch();
    // Callers hold m_mutex.
    void ungrabLocked();

    xcb_connection_t* const m_connection;
    const std::chrono::milliseconds m_stallLimit;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_held = false;
    quint32 m_window = 0;
    bool m_stopping = false;
    std::uint8_t m_lastRefusal = 0;

    // Steady-clock nanoseconds of the main loop's last sign of life.
    std::atomic<std::int64_t> m_lastBeat{0};
    std::atomic<bool> m_givenUpByWatchdog{false};
    QTimer m_heartbeat;
    std::thread m_watchdog;
};

} // namespace quellora::platform
