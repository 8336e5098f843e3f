#include "platform/power/X11IdleTime.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace quellora::platform {

struct X11IdleTime::Connection {
    Display* display = nullptr;
    XScreenSaverInfo* info = nullptr;

    ~Connection()
    {
        if (info)
            XFree(info);
        if (display)
            XCloseDisplay(display);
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
    Display* display = m_connection->display;
    if (!XScreenSaverQueryInfo(display, DefaultRootWindow(display), m_connection->info))
        return std::nullopt;
    return static_cast<double>(m_connection->info->idle) / 1000.0;
}

bool X11IdleTime::connect()
{
    if (m_displayName.isEmpty())
        return false;
    m_connection = std::make_unique<Connection>();
    m_connection->display = XOpenDisplay(m_displayName.toLocal8Bit().constData());
    if (!m_connection->display)
        return false;
    int eventBase = 0;
    int errorBase = 0;
    if (!XScreenSaverQueryExtension(m_connection->display, &eventBase, &errorBase))
        return false;
    m_connection->info = XScreenSaverAllocInfo();
    return m_connection->info != nullptr;
}

QString x11DisplayOfThisSession()
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        return {};
    return qEnvironmentVariable("DISPLAY");
}

} // namespace quellora::platform
