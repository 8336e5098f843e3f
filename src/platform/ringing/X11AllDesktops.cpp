#include "platform/ringing/X11AllDesktops.h"

#include "platform/util/X11Atoms.h"
#include "platform/util/X11Connection.h"

#include <memory>

#include <xcb/xcb.h>

namespace quellora::platform {

namespace {

// The desktop number that means every desktop.
constexpr std::uint32_t everyDesktop = 0xFFFFFFFF;
// A message's source: a normal application.
constexpr std::uint32_t fromApplication = 1;
// _NET_WM_STATE's action that adds the states named.
constexpr std::uint32_t addState = 1;

} // namespace

std::unique_ptr<X11AllDesktops> X11AllDesktops::forApplication()
{
    xcb_connection_t* connection = applicationX11Connection();
    if (!connection)
        return nullptr;
    return std::make_unique<X11AllDesktops>(connection);
}

void X11AllDesktops::showOnEveryDesktop(quint32 window)
{
    const xcb_atom_t desktop = internAtom(m_connection, "_NET_WM_DESKTOP");
    if (desktop == XCB_ATOM_NONE)
        return;
    // The window manager reads the properties when the window is mapped and
    // takes the messages for a window it already manages. Some keep a window
    // on every desktop for the desktop number, others for the sticky state.
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, desktop, XCB_ATOM_CARDINAL, 32, 1,
                        &everyDesktop);
    sendToWindowManager(m_connection, window, desktop, {everyDesktop, fromApplication});
    const xcb_atom_t state = internAtom(m_connection, "_NET_WM_STATE");
    const xcb_atom_t sticky = internAtom(m_connection, "_NET_WM_STATE_STICKY");
    if (state != XCB_ATOM_NONE && sticky != XCB_ATOM_NONE) {
        // Appended: Qt keeps the states it finds when it sets its own.
        xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, window, state, XCB_ATOM_ATOM, 32, 1, &sticky);
        sendToWindowManager(m_connection, window, state, {addState, sticky, 0, fromApplication});
    }
    xcb_flush(m_connection);
}

} // namespace quellora::platform
