#include "platform/util/QtWaylandHandles.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QWindow>

#include <cstring>
#include <typeinfo>

#include <dlfcn.h>

namespace quellora::platform {

namespace {

// Qt hands out its Wayland objects through the platform's native interface,
// which only Qt's private headers declare. Its Wayland plugin exports the two
// functions by name: they are called as the C++ ABI calls a member function,
// with the object first, and only on the plugin's own interface.
using ForIntegration = void* (*)(void* self, const QByteArray& resource);
using ForWindow = void* (*)(void* self, const QByteArray& resource, QWindow* window);

struct WaylandNativeInterface {
    void* object = nullptr;
    ForIntegration forIntegration = nullptr;
    ForWindow forWindow = nullptr;
};

// Looked up at each use: it lives as long as the application, which may come later.
WaylandNativeInterface waylandNativeInterface()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return {};
    // A QObject first, as every platform's native interface is; the plugin's
    // own class has no meta-object of its own, so it is told by its type.
    auto* native = reinterpret_cast<QObject*>(QGuiApplication::platformNativeInterface());
    if (!native || std::strcmp(typeid(*native).name(), "N15QtWaylandClient23QWaylandNativeInterfaceE") != 0)
        return {};
    // Loaded with the plugin already; only looked up here.
    void* library = ::dlopen("libQt6WaylandClient.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
        return {};
    WaylandNativeInterface found{
        .object = native,
        .forIntegration = reinterpret_cast<ForIntegration>(::dlsym(
            library, "_ZN15QtWaylandClient23QWaylandNativeInterface28nativeResourceForIntegrationERK10QByteArray")),
        .forWindow = reinterpret_cast<ForWindow>(::dlsym(
            library, "_ZN15QtWaylandClient23QWaylandNativeInterface23nativeResourceForWindowERK10QByteArrayP7QWindow")),
    };
    // The plugin holds the library for the life of the program.
    ::dlclose(library);
    if (!found.forIntegration || !found.forWindow)
        return {};
    return found;
}

} // namespace

wl_display* applicationWaylandDisplay()
{
    const WaylandNativeInterface native = waylandNativeInterface();
    if (!native.object)
        return nullptr;
    return static_cast<wl_display*>(native.forIntegration(native.object, QByteArrayLiteral("wl_display")));
}

wl_surface* waylandSurfaceOf(QWindow& window)
{
    const WaylandNativeInterface native = waylandNativeInterface();
    if (!native.object || !window.handle())
        return nullptr;
    return static_cast<wl_surface*>(native.forWindow(native.object, QByteArrayLiteral("surface"), &window));
}

} // namespace quellora::platform
