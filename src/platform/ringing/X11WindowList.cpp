/*
 * Takes a fresh snapshot of the viewable top-level windows over xcb and reports each one's bounds,
 * owner and whether it floats above others. windows() resolves the atoms, gathers candidate ids
 * from the root window, then queries each candidate in turn; the small helpers above it own the
 * replies and turn failed or missing ones into empty values. Nothing is kept between calls, and
 * each request waits for its reply, so the cost grows with the number of windows. No value means
 * the display could not be read, while an empty list means that no viewable window was found.
 */
#include "platform/ringing/X11WindowList.h"

#include "platform/util/X11Connection.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include <xcb/xcb.h>

namespace quellora::platform {

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// xcb hands out replies allocated with malloc, and the caller must free them. A null reply is fine
// here: the pointer then simply tests false.
template <typename T>
Reply<T> owned(T* reply)
{
    return Reply<T>(reply, &std::free);
}

xcb_atom_t atom(xcb_connection_t* connection, std::string_view name)
{
    // The 1 asks only for an existing atom, so a name that no client has registered gives
    // XCB_ATOM_NONE instead of being created. items() answers that with an empty list.
    const auto reply = owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The property's 32-bit items; empty when it is absent or of another type.
std::vector<std::uint32_t> items(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                 xcb_atom_t type, std::uint32_t maxItems)
{
    if (property == XCB_ATOM_NONE)
        return {};
    // The length is counted in 32-bit units, so maxItems passes through unchanged; a longer
    // property is cut off there.
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, maxItems), nullptr));
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length comes in bytes: 12 bytes make 3 items. They are copied into the vector before the
    // reply that holds them is freed.
    const int length = xcb_get_property_value_length(reply.get()) / 4;
    return {data, data + std::max(length, 0)};
}

struct Atoms {
    xcb_atom_t clientList;
    xcb_atom_t windowType;
    xcb_atom_t dock;
    xcb_atom_t strutPartial;
    xcb_atom_t strut;
    xcb_atom_t pid;
};

bool reservesAnEdge(const std::vector<std::uint32_t>& strut)
{
    // Only the first four values are edge widths: left, right, top, bottom. The partial form adds
    // eight start and end positions, which say nothing by themselves. {0, 0, 32, 0, ...} reserves
    // 32 pixels at the top, so the result is true.
    for (std::size_t i = 0; i < std::min<std::size_t>(strut.size(), 4); ++i)
        if (strut[i] != 0)
            return true;
    return false;
}

} // namespace

std::unique_ptr<X11WindowList> X11WindowList::forApplication()
{
    xcb_connection_t* connection = applicationX11Connection();
    if (!connection)
        return nullptr;
    const QScreen* primary = QGuiApplication::primaryScreen();
    // One ratio, the primary screen's, serves for the windows of all screens.
    return std::make_unique<X11WindowList>(connection, primary ? primary->devicePixelRatio() : 1.0);
}

// windows() divides by the ratio, so zero or a negative value becomes 1.
X11WindowList::X11WindowList(xcb_connection_t* connection, double devicePixelRatio)
    : m_connection(connection), m_devicePixelRatio(devicePixelRatio > 0 ? devicePixelRatio : 1.0)
{
}

std::optional<std::vector<HardcorePlacement::OtherWindow>> X11WindowList::windows() const
{
    if (xcb_connection_has_error(m_connection))
        return std::nullopt;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    if (!screen)
        return std::nullopt;
    const xcb_window_t root = screen->root;
    const Atoms atoms{atom(m_connection, "_NET_CLIENT_LIST"),     atom(m_connection, "_NET_WM_WINDOW_TYPE"),
                      atom(m_connection, "_NET_WM_WINDOW_TYPE_DOCK"), atom(m_connection, "_NET_WM_STRUT_PARTIAL"),
                      atom(m_connection, "_NET_WM_STRUT"),        atom(m_connection, "_NET_WM_PID")};

    std::vector<xcb_window_t> candidates;
    for (const auto window : items(m_connection, root, atoms.clientList, XCB_ATOM_WINDOW, 4096))
        candidates.push_back(window);
    // A list that exists but is empty ends up here too.
    if (candidates.empty()) {
        // No window manager keeps a list: the root's children are the top-level windows.
        const auto tree = owned(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, root), nullptr));
        if (!tree)
            return std::nullopt;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        candidates.assign(children, children + xcb_query_tree_children_length(tree.get()));
    }

    std::vector<HardcorePlacement::OtherWindow> result;
    for (const xcb_window_t window : candidates) {
        const auto attributes = owned(xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
        // A window may close between the listing and this query; its reply is then null and it is
        // skipped. Minimized windows drop out because they are not viewable.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        const auto geometry =
            owned(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
        // The geometry's own position is relative to the parent, often a window manager's frame,
        // so the window's corner is translated to root coordinates instead.
        const auto origin = owned(xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, root, 0, 0), nullptr));
        if (!geometry || !origin)
            continue;
        HardcorePlacement::OtherWindow entry;
        const auto types = items(m_connection, window, atoms.windowType, XCB_ATOM_ATOM, 32);
        const bool dock = atoms.dock != XCB_ATOM_NONE && std::find(types.begin(), types.end(), atoms.dock) != types.end();
        // A dock is settled by its type alone, which spares the two strut queries.
        entry.floatsAbove = dock || reservesAnEdge(items(m_connection, window, atoms.strutPartial, XCB_ATOM_CARDINAL, 12))
            || reservesAnEdge(items(m_connection, window, atoms.strut, XCB_ATOM_CARDINAL, 4));
        const auto pid = items(m_connection, window, atoms.pid, XCB_ATOM_CARDINAL, 1);
        // 0 stands for an unknown owner, as the property is optional.
        entry.processId = pid.empty() ? 0 : static_cast<std::int64_t>(pid.front());
        // X counts in device pixels: at ratio 2, a 1600 by 900 window at (200, 100) becomes 800 by
        // 450 at (100, 50).
        entry.bounds = HardcorePlacement::Rect{origin->dst_x / m_devicePixelRatio, origin->dst_y / m_devicePixelRatio,
                                               geometry->width / m_devicePixelRatio,
                                               geometry->height / m_devicePixelRatio};
        result.push_back(entry);
    }
    return result;
}

} // namespace quellora::platform
