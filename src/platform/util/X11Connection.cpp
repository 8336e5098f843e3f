#include "platform/util/X11Connection.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace quellora::platform {

xcb_connection_t* applicationX11Connection()
{
    // A plain QCoreApplication has no windows, and no native interface to ask.
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

void waitForX11Server(xcb_connection_t* connection)
{
    // A request with a reply flushes what is queued before it, and the server
    // answers it only after those.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

QString x11DisplayOfThisSession()
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        return {};
    return qEnvironmentVariable("DISPLAY");
}

void X11DisplayCloser::operator()(_XDisplay* display) const
{
    XCloseDisplay(display);
}

X11Display openX11Display(const QString& displayName)
{
    if (displayName.isEmpty())
        return nullptr;
    return X11Display(XOpenDisplay(displayName.toLocal8Bit().constData()));
}

} // namespace quellora::platform
