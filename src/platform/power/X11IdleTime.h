#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace quellora::platform {

// Idle time as an X server counts it, through its screen saver extension.
// Opens its own connection to the display on the first question; a display
// that cannot be reached, or lacks the extension, answers nothing from then
// on.
class X11IdleTime {
public:
    explicit X11IdleTime(QString displayName);
    ~X11IdleTime();
    X11IdleTime(const X11IdleTime&) = delete;
    X11IdleTime& operator=(const X11IdleTime&) = delete;

    std::optional<double> seconds();

private:
    struct Connection;

    bool connect();

    QString m_displayName;
    bool m_triedToConnect = false;
    std::unique_ptr<Connection> m_connection;
};

} // namespace quellora::platform
