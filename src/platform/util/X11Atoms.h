#pragma once

#include <cstdint>
#include <initializer_list>

#include <xcb/xcb.h>

namespace quellora::platform {

// The atom of `name` on the display, made when it does not exist yet;
// XCB_ATOM_NONE when the server does not answer.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name);

// A request about `window` to the window manager, sent as a client message of
// `type` to the root window with up to five 32-bit words of `data`.
void sendToWindowManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type,
                         std::initializer_list<std::uint32_t> data);

} // namespace quellora::platform
