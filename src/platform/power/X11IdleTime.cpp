/*
 * Asks the X server for its idle counter on each call to seconds(), over a connection opened once
 * by the first call and kept together with a reusable reply buffer.
 */
#include "platform/power/X11IdleTime.h"

#include "platform/util/X11Connection.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace quellora::platform {

struct X11IdleTime::Connection {
    X11Display display;
    XScreenSaverInfo* info = nullptr;

    // The body runs before the members are destroyed, so the buffer is freed while the display is
    // still open.
    ~Connection()
    {
        if (info)
            XFree(info);
    }
};

X11IdleTime::X11IdleTime(QString displayName) : m_displayName(std::move(displayName)) {}

X11IdleTime::~X11IdleTime() = default;

std::optional<double> X11IdleTime::seconds()
{
    if (!m_triedToConnect) {
        m_triedToConnect = true;
        if (!connect())
            m_connection.reset();
    }
    if (!m_connection)
        return std::nullopt;
    Display* display = m_connection->display.get();
    // A failed query keeps the connection, so the next question asks again.
    if (!XScreenSaverQueryInfo(display, DefaultRootWindow(display), m_connection->info))
        return std::nullopt;
    // The server counts in milliseconds: 2500 becomes 2.5.
    return static_cast<double>(m_connection->info->idle) / 1000.0;
}

// On failure this may leave a half-built m_connection, which seconds() discards.
bool X11IdleTime::connect()
{
    m_connection = std::make_unique<Connection>();
    m_connection->display = openX11Display(m_displayName);
    if (!m_connection->display)
        return false;
    int eventBase = 0;
    int errorBase = 0;
    if (!XScreenSaverQueryExtension(m_connection->display.get(), &eventBase, &errorBase))
        return false;
    m_connection->info = XScreenSaverAllocInfo();
    return m_connection->info != nullptr;
}

} // namespace quellora::platform
