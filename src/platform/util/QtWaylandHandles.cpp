#include "platform/util/QtWaylandHandles.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

namespace quellora::platform {

namespace {

// Qt hands out its Wayland objects only through the platform's native
// interface; on X11 or offscreen the same names answer nothing.
QPlatformNativeInterface* waylandNativeInterface()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return nullptr;
    return QGuiApplication::platformNativeInterface();
}

} // namespace

wl_display* applicationWaylandDisplay()
{
    QPlatformNativeInterface* native = waylandNativeInterface();
    if (!native)
        return nullptr;
    return static_cast<wl_display*>(native->nativeResourceForIntegration(QByteArrayLiteral("wl_display")));
}

wl_surface* waylandSurfaceOf(QWindow& window)
{
    QPlatformNativeInterface* native = waylandNativeInterface();
    if (!native || !window.handle())
        return nullptr;
    return static_cast<wl_surface*>(native->nativeResourceForWindow(QByteArrayLiteral("surface"), &window));
}

} // namespace quellora::platform
