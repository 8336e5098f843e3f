#include "platform/shell/X11TaskbarPresence.h"

#include "platform/util/X11Atoms.h"
#include "platform/util/X11Connection.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include <xcb/xcb.h>

namespace quellora::platform {

namespace {

// The window's _NET_WM_STATE atoms; empty when it has none.
std::vector<xcb_atom_t> stateAtoms(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t state)
{
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 1024),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return {};
    const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get()) / 4;
    return {data, data + std::max(length, 0)};
}

} // namespace

std::unique_ptr<X11TaskbarPresence> X11TaskbarPresence::forApplication()
{
    xcb_connection_t* connection = applicationX11Connection();
    if (!connection)
        return nullptr;
    return std::make_unique<X11TaskbarPresence>(connection);
}

void X11TaskbarPresence::setListed(quint32 window, bool listed)
{
    const xcb_atom_t state = internAtom(m_connection, "_NET_WM_STATE");
    const xcb_atom_t skip = internAtom(m_connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE)
        return;
    // A window that is not mapped carries its wishes in the property, which
    // the window manager reads when the window is mapped (and Qt keeps when
    // it adds its own states); a managed window's state belongs to the window
    // manager, which changes it on the message. Both are sent, so the change
    // holds whichever the window is now and with or without a window manager.
    std::vector<xcb_atom_t> atoms = stateAtoms(m_connection, window, state);
    const auto present = std::find(atoms.begin(), atoms.end(), skip);
    if (listed && present != atoms.end())
        atoms.erase(present);
    else if (!listed && present == atoms.end())
        atoms.push_back(skip);
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(atoms.size()), atoms.data());

    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    if (screen) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = state;
        message.data.data32[0] = listed ? 0 : 1; // remove, add
        message.data.data32[1] = skip;
        message.data.data32[2] = 0;
        message.data.data32[3] = 1; // from a normal application
        xcb_send_event(m_connection, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    }
    xcb_flush(m_connection);
}

} // namespace quellora::platform
