#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace quellora::platform {

// Idle time as a Wayland compositor tells it through its idle notifications:
// the ext-idle-notify-v1 protocol (KWin, and the wlroots compositors such as
// sway and Hyprland), or where that is missing KWin's older org_kde_kwin_idle,
// all that the wlroots compositors of Debian 12 (sway 1.7) offer. The
// compositor says when its seat has had no input for a second and when input
// comes again, and the idle time is counted from there. Connects without
// waiting for the compositor; the first question waits for its agreement a
// moment at most. Answers nothing until the compositor has agreed, and nothing
// ever from a compositor without either protocol or one that went away.
class WaylandIdleTime {
public:
    explicit WaylandIdleTime(const QString& displayName);
    ~WaylandIdleTime();
    WaylandIdleTime(const WaylandIdleTime&) = delete;
    WaylandIdleTime& operator=(const WaylandIdleTime&) = delete;

    std::optional<double> seconds();
    // Still talking to a compositor that offers, or may yet offer, an answer.
    bool isConnected() const { return m_connection != nullptr; }

    // How long the seat must be without input before the compositor says so.
    static constexpr unsigned idleAfterMs = 1000;
    // How long the first question may hold the program up: a compositor
    // answers in well under a millisecond, a hung one never.
    static constexpr int agreementWaitMs = 500;

private:
    struct Connection;

    std::unique_ptr<Connection> m_connection;
};

// The Wayland display of this session (WAYLAND_DISPLAY), whichever way the
// program draws: a compositor counts the input of every client, X11 ones
// included.
QString waylandDisplayOfThisSession();

} // namespace quellora::platform
