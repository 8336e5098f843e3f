/*
 * Serves a Qt client's window protocols through one generic dispatcher instead of a handler table
 * per interface. bindGlobal() and make() give their resources the same dispatch() and
 * resourceGone(); dispatch() turns a call into a name such as "wl_surface.commit", and request()
 * finds its branch and updates maps keyed by resource. commit() then carries a window along: first
 * configure, buffer release, the record for the test, frame callbacks. Resources end whenever the
 * client destroys them or disconnects, so state that refers to them is cleared in resourceGone().
 */
#include "TestShell.h"

#include <idle-inhibit-unstable-v1-server-protocol.h>
#include <unistd.h>
#include <wayland-server.h>
#include <xdg-activation-v1-server-protocol.h>
#include <xdg-shell-server-protocol.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace quellora::testing {

TestShell::TestShell(wl_display* display, QSize outputSize) : m_outputSize(outputSize)
{
    for (const auto& [interface, version] :
         {std::pair{&wl_compositor_interface, 4}, std::pair{&wl_shm_interface, 1}, std::pair{&wl_output_interface, 2},
          std::pair{&xdg_wm_base_interface, 1}, std::pair{&xdg_activation_v1_interface, 1},
          std::pair{&zwp_idle_inhibit_manager_v1_interface, 1}}) {
        // Each offer is allocated on its own because libwayland keeps its address as the global's
        // data: growing the vector moves the pointers, not the offers. The shell must therefore
        // outlive the globals.
        m_offers.push_back(std::make_unique<Offer>(Offer{this, interface, version}));
        wl_global_create(display, interface, version, m_offers.back().get(), bindGlobal);
    }
}

std::vector<TestShell::Toplevel> TestShell::toplevels() const
{
    std::vector<Toplevel> all;
    for (const auto& [resource, toplevel] : m_toplevels) {
        all.push_back(toplevel);
        all.back().open = resource != nullptr;
        for (const auto& [inhibitor, surface] : m_surfaceOfInhibitor) {
            // An inhibitor may outlast its surface, so the surface is looked up instead of taken
            // for present.
            const auto shown = m_surfaces.find(surface);
            // A closed toplevel has a null resource, and a surface without a role has a null role:
            // without the check on `resource` the two would match and be counted.
            if (resource && shown != m_surfaces.end() && shown->second.role == resource)
                ++all.back().idleInhibitors;
        }
    }
    return all;
}

void TestShell::configureToplevels(QSize size, bool fullScreen)
{
    for (const auto& entry : m_toplevels)
        if (entry.first)
            configure(entry.first, size, fullScreen);
}

std::vector<std::uint32_t> TestShell::inhibitedSurfaces() const
{
    std::vector<std::uint32_t> ids;
    // Gives one entry per inhibitor, so two on the same surface list its id twice. One whose
    // surface is gone gives 0, which is no object's id.
    for (const auto& [inhibitor, surface] : m_surfaceOfInhibitor)
        ids.push_back(m_surfaces.contains(surface) ? wl_resource_get_id(surface) : 0);
    return ids;
}

void TestShell::hideToplevels()
{
    // Popups are left out, since toplevelOf() finds no entry for their role.
    for (auto& [resource, surface] : m_surfaces)
        if (surface.role && toplevelOf(surface.role))
            surface.hidden = true;
}

void TestShell::closeToplevels()
{
    for (const auto& entry : m_toplevels)
        if (entry.first)
            xdg_toplevel_send_close(entry.first);
}

// The serial is shared with the configure events, so a pong cannot be mistaken for an earlier
// ping's. With no xdg_wm_base bound nothing is sent, and answered() stays false for it.
std::uint32_t TestShell::ping()
{
    ++m_serial;
    for (wl_resource* base : m_wmBases)
        xdg_wm_base_send_ping(base, m_serial);
    return m_serial;
}

bool TestShell::answered(std::uint32_t ping) const
{
    return std::find(m_pongs.begin(), m_pongs.end(), ping) != m_pongs.end();
}

void TestShell::bindGlobal(wl_client* client, void* data, std::uint32_t version, std::uint32_t id)
{
    const auto* offer = static_cast<const Offer*>(data);
    wl_resource* resource = wl_resource_create(client, offer->interface,
                                               static_cast<int>(std::min<std::uint32_t>(version, offer->version)), id);
    // The shell is passed twice: first as the implementation that dispatch() receives, then as the
    // user data that resourceGone() reads.
    wl_resource_set_dispatcher(resource, dispatch, offer->shell, offer->shell, resourceGone);
    if (offer->interface == &xdg_wm_base_interface) {
        offer->shell->m_wmBases.push_back(resource);
    } else if (offer->interface == &wl_shm_interface) {
        // A client learns from these events which pixel formats it may use for its shared memory
        // buffers.
        wl_shm_send_format(resource, WL_SHM_FORMAT_ARGB8888);
        wl_shm_send_format(resource, WL_SHM_FORMAT_XRGB8888);
    } else if (offer->interface == &wl_output_interface) {
        const QSize size = offer->shell->m_outputSize;
        // The physical size is in millimetres. A quarter of the pixel count, 320 by 200 for 1280
        // by 800, comes to about 102 dots per inch, an ordinary density.
        wl_output_send_geometry(resource, 0, 0, size.width() / 4, size.height() / 4, WL_OUTPUT_SUBPIXEL_UNKNOWN, "Test",
                                "Display", WL_OUTPUT_TRANSFORM_NORMAL);
        wl_output_send_mode(resource, WL_OUTPUT_MODE_CURRENT | WL_OUTPUT_MODE_PREFERRED, size.width(), size.height(),
                            60000);
        wl_output_send_scale(resource, 1);
        // Tells the client that the output's properties are complete and may be applied together.
        wl_output_send_done(resource);
    }
}

int TestShell::dispatch(const void* implementation, void* target, std::uint32_t, const wl_message* message,
                        wl_argument* arguments)
{
    auto* shell = const_cast<TestShell*>(static_cast<const TestShell*>(implementation));
    auto* resource = static_cast<wl_resource*>(target);
    const std::string name = std::string(wl_resource_get_class(resource)) + "." + message->name;
    shell->request(resource, name, arguments);
    return 0;
}

// The new object takes its id from the client's request and its version from the parent, as
// Wayland requires for objects made through another.
wl_resource* TestShell::make(wl_resource* parent, const wl_interface* interface, std::uint32_t id)
{
    wl_resource* resource =
        wl_resource_create(wl_resource_get_client(parent), interface, wl_resource_get_version(parent), id);
    wl_resource_set_dispatcher(resource, dispatch, this, this, resourceGone);
    return resource;
}

// Only what a test looks at is kept; every other request is taken and left.
void TestShell::request(wl_resource* target, const std::string& name, wl_argument* arguments)
{
    // In a server an object argument points to the start of the wl_resource, hence the cast. A
    // null object stays null.
    const auto object = [&](int index) { return reinterpret_cast<wl_resource*>(arguments[index].o); };
    // Matches by suffix, so destructor requests of any interface end here; the bookkeeping follows
    // in resourceGone().
    if (name.ends_with(".destroy") || name.ends_with(".release")) {
        wl_resource_destroy(target);
    } else if (name == "wl_compositor.create_surface") {
        m_surfaces[make(target, &wl_surface_interface, arguments[0].n)];
    } else if (name == "wl_compositor.create_region") {
        make(target, &wl_region_interface, arguments[0].n);
    } else if (name == "wl_shm.create_pool") {
        ::close(arguments[1].h);
        // The pool's memory is not mapped, but the descriptor received with the request is ours,
        // and left open it would leak with each pool.
        make(target, &wl_shm_pool_interface, arguments[0].n);
    } else if (name == "wl_shm_pool.create_buffer") {
        // Arguments 2 and 3 are width and height; argument 1 is the offset into the pool.
        m_buffers[make(target, &wl_buffer_interface, arguments[0].n)] = QSize(arguments[2].i, arguments[3].i);
    } else if (name == "wl_surface.attach") {
        // A client may attach null to take its content away; commit() then has no buffer to
        // record.
        m_surfaces[target].pendingBuffer = object(0);
    } else if (name == "wl_surface.damage" || name == "wl_surface.damage_buffer") {
        // Clients may damage "everything" with a width of 2147483647, which would overflow once x
        // is added to it. Cut to 65536 it still covers the buffer, and commit() trims it to the
        // buffer's size.
        m_surfaces[target].pendingDamage +=
            QRect(arguments[0].i, arguments[1].i, std::min(arguments[2].i, 1 << 16), std::min(arguments[3].i, 1 << 16));
    } else if (name == "wl_surface.frame") {
        // wl_callback has no requests, so it gets no dispatcher. commit() answers and destroys it.
        wl_resource* callback =
            wl_resource_create(wl_resource_get_client(target), &wl_callback_interface, 1, arguments[0].n);
        m_surfaces[target].frameCallbacks.push_back(callback);
    } else if (name == "wl_surface.commit") {
        commit(target);
    } else if (name == "xdg_wm_base.create_positioner") {
        make(target, &xdg_positioner_interface, arguments[0].n);
    } else if (name == "xdg_wm_base.get_xdg_surface") {
        wl_resource* xdgSurface = make(target, &xdg_surface_interface, arguments[0].n);
        // Linked both ways: get_toplevel and get_popup arrive on the xdg_surface and need the
        // surface, while a configure starts from the surface and needs the xdg_surface.
        m_surfaceOfXdgSurface[xdgSurface] = object(1);
        m_surfaces[object(1)].xdgSurface = xdgSurface;
    } else if (name == "xdg_surface.get_toplevel") {
        wl_resource* toplevel = make(target, &xdg_toplevel_interface, arguments[0].n);
        m_surfaces[m_surfaceOfXdgSurface[target]].role = toplevel;
        m_toplevels.emplace_back(toplevel, Toplevel{});
    } else if (name == "xdg_surface.get_popup") {
        m_surfaces[m_surfaceOfXdgSurface[target]].role = make(target, &xdg_popup_interface, arguments[0].n);
        ++m_popups;
    } else if (name == "xdg_toplevel.set_title") {
        if (Toplevel* toplevel = toplevelOf(target))
            toplevel->title = QString::fromUtf8(arguments[0].s);
    } else if (name == "xdg_activation_v1.get_activation_token") {
        make(target, &xdg_activation_token_v1_interface, arguments[0].n);
    } else if (name == "xdg_activation_token_v1.commit") {
        // A token of the compositor's own, told apart from a launch's.
        xdg_activation_token_v1_send_done(target, "made-by-the-compositor");
    } else if (name == "xdg_activation_v1.activate") {
        // find() and not [], which would add an entry for a surface that is not known.
        const auto surface = m_surfaces.find(object(1));
        if (surface != m_surfaces.end())
            if (Toplevel* toplevel = toplevelOf(surface->second.role))
                toplevel->activationTokens.push_back(QString::fromUtf8(arguments[0].s));
    } else if (name == "xdg_wm_base.pong") {
        m_pongs.push_back(arguments[0].u);
    } else if (name == "zwp_idle_inhibit_manager_v1.create_inhibitor") {
        m_surfaceOfInhibitor[make(target, &zwp_idle_inhibitor_v1_interface, arguments[0].n)] = object(1);
    } else if (name == "xdg_toplevel.set_fullscreen" || name == "xdg_toplevel.unset_fullscreen") {
        if (Toplevel* toplevel = toplevelOf(target)) {
            toplevel->askedFullScreen = name == "xdg_toplevel.set_fullscreen";
            // Counts requests to enter, not to leave: set, unset, set ends with askedFullScreen
            // true and a count of 2.
            toplevel->fullScreenAsks += toplevel->askedFullScreen ? 1 : 0;
        }
    }
}

void TestShell::commit(wl_resource* surfaceResource)
{
    Surface& surface = m_surfaces[surfaceResource];
    // The first commit of a window or popup asks for its first configure.
    if (surface.role && !surface.configured) {
        // Set even when the configure is withheld below, so that a later commit does not send it
        // after all.
        surface.configured = true;
        if (toplevelOf(surface.role)) {
            // The exchange uses the flag up, so it holds for one toplevel; a popup's first commit
            // leaves it alone.
            if (!std::exchange(m_leaveUnconfigured, false))
                configure(surface.role, QSize(0, 0), false);
        } else {
            // The popup's geometry comes first; the xdg_surface configure closes the sequence with
            // the serial that the client acknowledges.
            xdg_popup_send_configure(surface.role, 0, 0, 100, 100);
            xdg_surface_send_configure(surface.xdgSurface, ++m_serial);
        }
    }
    if (surface.pendingBuffer) {
        const QSize size = m_buffers[surface.pendingBuffer];
        // Nothing is drawn from it: the client may use it again at once.
        wl_buffer_send_release(surface.pendingBuffer);
        // A 100 by 80 buffer with damage of 65536 by 65536 at the origin is recorded as 100 by 80.
        if (Toplevel* toplevel = surface.role ? toplevelOf(surface.role) : nullptr)
            toplevel->commits.push_back({size, surface.pendingDamage & QRect(QPoint(), size)});
        surface.pendingBuffer = nullptr;
    }
    surface.pendingDamage = QRegion();
    // The callbacks stay in the list unanswered, so a client that paces its drawing by them stops.
    if (surface.hidden)
        return;
    // The list is emptied before its callbacks are destroyed, so the surface does not keep
    // pointers to them.
    for (wl_resource* callback : std::exchange(surface.frameCallbacks, {})) {
        wl_callback_send_done(callback, 0);
        wl_resource_destroy(callback);
    }
}

void TestShell::configure(wl_resource* toplevel, QSize size, bool fullScreen)
{
    wl_array states;
    wl_array_init(&states);
    const auto addState = [&](std::uint32_t state) {
        *static_cast<std::uint32_t*>(wl_array_add(&states, sizeof(std::uint32_t))) = state;
    };
    addState(XDG_TOPLEVEL_STATE_ACTIVATED);
    if (fullScreen)
        addState(XDG_TOPLEVEL_STATE_FULLSCREEN);
    // A size of 0 by 0, as in the first configure, leaves the choice to the client.
    xdg_toplevel_send_configure(toplevel, size.width(), size.height(), &states);
    wl_array_release(&states);
    // Has to follow the toplevel's configure: the client applies the new size and states on this
    // event.
    for (const auto& [surfaceResource, surface] : m_surfaces)
        if (surface.role == toplevel)
            xdg_surface_send_configure(surface.xdgSurface, ++m_serial);
}

// The pointer goes into a vector and holds until the next toplevel is made. A null argument would
// match a toplevel already destroyed, hence the role checks in hideToplevels() and commit().
TestShell::Toplevel* TestShell::toplevelOf(wl_resource* resource)
{
    for (auto& entry : m_toplevels)
        if (entry.first == resource)
            return &entry.second;
    return nullptr;
}

void TestShell::resourceGone(wl_resource* resource)
{
    auto* shell = static_cast<TestShell*>(wl_resource_get_user_data(resource));
    // The entry stays and loses just its resource, so a test can still read the record of a closed
    // window.
    for (auto& entry : shell->m_toplevels)
        if (entry.first == resource)
            entry.first = nullptr;
    // A later resource may get the same address, and a key left behind would hand it the old one's
    // state. Erasing does nothing in the maps that do not hold it.
    shell->m_buffers.erase(resource);
    shell->m_surfaceOfXdgSurface.erase(resource);
    shell->m_surfaceOfInhibitor.erase(resource);
    std::erase(shell->m_wmBases, resource);
    shell->m_surfaces.erase(resource);
    // On a disconnect the resources may go in any order, so the surfaces that remain drop their
    // pointers to this one.
    for (auto& [surfaceResource, surface] : shell->m_surfaces) {
        if (surface.pendingBuffer == resource)
            surface.pendingBuffer = nullptr;
        if (surface.role == resource)
            surface.role = nullptr;
        if (surface.xdgSurface == resource)
            surface.xdgSurface = nullptr;
        std::erase(surface.frameCallbacks, resource);
    }
}

} // namespace quellora::testing
