#pragma once

class QWindow;
struct wl_display;
struct wl_surface;

namespace quellora::platform {

// The Wayland connection the program's own windows are drawn through; null
// when they are not drawn through Wayland (X11, offscreen) or before a
// QGuiApplication exists.
wl_display* applicationWaylandDisplay();

// The surface of `window` on that connection while it is shown; null when it
// has none.
wl_surface* waylandSurfaceOf(QWindow& window);

} // namespace quellora::platform
