#pragma once

#include <QtGlobal>

#include <memory>

struct xcb_connection_t;

namespace quellora::platform {

// Whether a window of this program has an entry in the desktop's taskbar, on
// an X display: the window's _NET_WM_STATE_SKIP_TASKBAR.
class X11TaskbarPresence {
public:
    // Null unless the application draws through X11.
    static std::unique_ptr<X11TaskbarPresence> forApplication();

    explicit X11TaskbarPresence(xcb_connection_t* connection) : m_connection(connection) {}

    // `window`: a top-level X window of this program, mapped or not yet.
    void setListed(quint32 window, bool listed);

private:
    xcb_connection_t* const m_connection;
};

} // namespace quellora::platform
