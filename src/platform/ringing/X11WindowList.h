#pragma once

#include "core/ports/OtherWindowList.h"

#include <memory>

struct xcb_connection_t;

namespace quellora::platform {

// The top-level windows of an X display, read from the window manager's
// client list (or, with no window manager, the root's mapped children). For
// each it reads only the window type, the reserved screen edges (struts), the
// owner's process id and the geometry: never a title, class or contents.
class X11WindowList final : public OtherWindowList {
public:
    // Null unless the application draws through X11.
    static std::unique_ptr<X11WindowList> forApplication();

    X11WindowList(xcb_connection_t* connection, double devicePixelRatio);

    std::optional<std::vector<HardcorePlacement::OtherWindow>> windows() const override;

private:
    xcb_connection_t* const m_connection;
    const double m_devicePixelRatio;
};

} // namespace quellora::platform
