#include "platform/util/X11Connection.h"

#include <QGuiApplication>

#include <X11/Xlib.h>

namespace quellora::platform {

xcb_connection_t* applicationX11Connection()
{
    // A plain QCoreApplication has no windows, and no native interface to ask.
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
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
