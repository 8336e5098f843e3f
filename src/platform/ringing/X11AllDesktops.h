#pragma once

#include <QtGlobal>

#include <cstdint>
#include <memory>

struct xcb_connection_t;

namespace quellora::platform {

// Keeps a window of this program on every virtual desktop of an X display,
// so a floating panel or a ring window stays in view when the user switches
// desktops.
class X11AllDesktops {
public:
    // Null unless the application draws through X11.
    static std::unique_ptr<X11AllDesktops> forApplication();

    explicit X11AllDesktops(xcb_connection_t* connection) : m_connection(connection) {}

    // `window`: a top-level X window of this program, mapped or not yet.
    void showOnEveryDesktop(quint32 window);

private:
    xcb_connection_t* const m_connection;
};

} // namespace quellora::platform
