/*
 * Wraps two xcb exchanges: looking up an atom, which blocks for the server's reply, and messaging
 * the window manager, which only queues an event.
 */
#include "platform/util/X11Atoms.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

namespace quellora::platform {

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    // xcb allocates the reply with malloc, so it is released with free, not delete.
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

void sendToWindowManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type,
                         std::initializer_list<std::uint32_t> data)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    // Words beyond the fifth are dropped, and missing ones stay zero from the initialisation
    // above.
    std::copy_n(data.begin(), std::min<std::size_t>(data.size(), std::size(message.data.data32)),
                std::begin(message.data.data32));
    // Window managers select these masks on the root window, which is how the event reaches them.
    // Nothing is flushed here, so the caller must see to that.
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

} // namespace quellora::platform
