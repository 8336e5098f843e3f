#include "platform/ringing/X11AllDesktops.h"

#include "platform/util/X11Atoms.h"
#include "platform/util/X11Connection.h"

#include <memory>

#include <xcb/xcb.h>

namespace quellora::platform {

namespace {

// The desktop number that means every desktop.
constexpr std::uint32_t everyDesktop = 0xFFFFFFFF;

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
    // The window manager reads the property when the window is mapped and
    // takes the message for a window it already manages.
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, desktop, XCB_ATOM_CARDINAL, 32, 1,
                        &everyDesktop);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    if (screen) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = desktop;
        message.data.data32[0] = everyDesktop;
        message.data.data32[1] = 1; // from a normal application
        xcb_send_event(m_connection, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    }
    xcb_flush(m_connection);
}

} // namespace quellora::platform
