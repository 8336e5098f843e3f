#pragma once

#include <QString>

#include <memory>

struct xcb_connection_t;
struct _XDisplay; // Xlib's Display

namespace quellora::platform {

// The connection that the program's own windows are drawn through; null when
// they are not drawn through X11 (Wayland, offscreen) or before a
// QGuiApplication exists.
xcb_connection_t* applicationX11Connection();

// Returns once the X server has handled every request sent on `connection`
// before the call: X serves its clients in no set order, so what is only sent
// (a frame, a released grab) may not have happened yet for anyone else.
void waitForX11Server(xcb_connection_t* connection);

// The X display of this session when the program draws through X11; empty
// on Wayland, offscreen and elsewhere, where an X server would speak only for
// its own clients.
QString x11DisplayOfThisSession();

struct X11DisplayCloser {
    void operator()(_XDisplay* display) const;
};

// An Xlib connection of its own, for the extensions that Qt's connection does
// not speak (the screen saver's, DPMS); closed when dropped.
using X11Display = std::unique_ptr<_XDisplay, X11DisplayCloser>;

// Null when `displayName` is empty or its server cannot be reached.
X11Display openX11Display(const QString& displayName);

} // namespace quellora::platform
