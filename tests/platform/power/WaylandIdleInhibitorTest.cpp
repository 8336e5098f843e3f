/*
 * Drives WaylandIdleInhibitor against a TestCompositor in the same process and compares the
 * surface ids inhibited on the server with those made by the client. SurfaceClient opens the
 * connection and makes bare surfaces; a map in the first test ties them to QWindows, so it can
 * swap a window's surface at will. What the server sees is polled for, since requests reach its
 * thread some time after they are made.
 */
#include "platform/power/WaylandIdleInhibitor.h"

#include "TestCompositor.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>

#include <cstring>
#include <map>

#include <wayland-client.h>

namespace quellora::platform {
namespace {

using testing::TestCompositor;
using Ids = std::vector<std::uint32_t>;

// An upper bound for a slow machine: the wait ends as soon as its condition holds.
constexpr int compositorDeadlineMs = 20000;

// A client of the test's compositor with surfaces of its own, standing for
// the windows Qt would draw there.
class SurfaceClient {
public:
    explicit SurfaceClient(const QString& socket) : m_display(wl_display_connect(socket.toLocal8Bit().constData()))
    {
        if (!m_display)
            return;
        // Static because libwayland keeps a pointer to the listener, not a copy. The lambdas
        // capture nothing, so the client comes in through `data`.
        static const wl_registry_listener listener{
            [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
                if (std::strcmp(interface, wl_compositor_interface.name) == 0)
                    static_cast<SurfaceClient*>(data)->m_compositor = static_cast<wl_compositor*>(
                        wl_registry_bind(registry, name, &wl_compositor_interface, 1));
            },
            [](void*, wl_registry*, uint32_t) {}};
        m_registry = wl_display_get_registry(m_display);
        wl_registry_add_listener(m_registry, &listener, this);
        // Blocks until the server has announced its globals, so ready() gives its final answer
        // once the constructor returns.
        wl_display_roundtrip(m_display);
    }
    ~SurfaceClient()
    {
        if (!m_display)
            return;
        // The proxies belong to the connection and have to go before it is closed.
        for (wl_surface* surface : m_surfaces)
            wl_surface_destroy(surface);
        if (m_compositor)
            wl_compositor_destroy(m_compositor);
        wl_registry_destroy(m_registry);
        wl_display_disconnect(m_display);
    }
    SurfaceClient(const SurfaceClient&) = delete;
    SurfaceClient& operator=(const SurfaceClient&) = delete;

    wl_display* display() const { return m_display; }
    bool ready() const { return m_compositor != nullptr; }
    // Needs ready() to be true. The surface stays owned by this client and lives until its
    // destructor, even after a test has stopped using it.
    wl_surface* newSurface()
    {
        m_surfaces.push_back(wl_compositor_create_surface(m_compositor));
        return m_surfaces.back();
    }
    // An object has the same id on both sides of the connection, which makes this comparable with
    // inhibitedSurfaces().
    static std::uint32_t id(wl_surface* surface) { return wl_proxy_get_id(reinterpret_cast<wl_proxy*>(surface)); }

private:
    wl_display* m_display;
    wl_registry* m_registry = nullptr;
    wl_compositor* m_compositor = nullptr;
    std::vector<wl_surface*> m_surfaces;
};

// Each shown window holds one inhibitor on its current surface, as long as it
// is listed, shown and on that surface.
TEST(WaylandIdleInhibitor, EachShownWindowListedHoldsOneInhibitorOnItsCurrentSurface)
{
    TestCompositor compositor(TestCompositor::Kind::showingWindows);
    ASSERT_FALSE(compositor.socketPath().isEmpty());
    SurfaceClient client(compositor.socketPath());
    ASSERT_TRUE(client.ready());
    QWindow first;
    QWindow second;
    std::map<QWindow*, wl_surface*> surfaces{{&first, client.newSurface()}, {&second, client.newSurface()}};
    const auto idOf = [&](QWindow& window) { return SurfaceClient::id(surfaces[&window]); };
    const auto inhibited = [&](Ids expected) {
        std::sort(expected.begin(), expected.end());
        return QTest::qWaitFor([&] { return compositor.inhibitedSurfaces() == expected; }, compositorDeadlineMs);
    };
    first.show();
    second.show();

    // The function reads the map at each call, so a new entry there is the window's new surface.
    // Declared after the client, the inhibitor is destroyed while the connection is still open.
    WaylandIdleInhibitor inhibitor(client.display(), [&](QWindow& window) { return surfaces[&window]; });
    ASSERT_TRUE(inhibitor.isOffered());
    inhibitor.holdOn({&first, &second});
    EXPECT_TRUE(inhibited({idOf(first), idOf(second)}));
    inhibitor.holdOn({&first, &second});
    EXPECT_EQ(inhibitor.held(), 2u) << "told again at the next tick: nothing new";

    inhibitor.holdOn({&second});
    EXPECT_TRUE(inhibited({idOf(second)})) << "a window no longer listed";

    // No holdOn() follows: the inhibitor has to let go on the hiding itself.
    second.hide();
    EXPECT_TRUE(inhibited({})) << "a hidden window's surface goes with its hiding";
    second.show();
    surfaces[&second] = client.newSurface();
    inhibitor.holdOn({&second});
    EXPECT_TRUE(inhibited({idOf(second)})) << "shown again, on its new surface";

    // The old surface still exists, so an inhibitor left behind on it would show up as a second id
    // and fail the comparison.
    surfaces[&second] = client.newSurface();
    inhibitor.holdOn({&second});
    EXPECT_TRUE(inhibited({idOf(second)})) << "a surface made anew without a hide";

    inhibitor.holdOn({});
    EXPECT_TRUE(inhibited({}));
}

TEST(WaylandIdleInhibitor, ACompositorWithoutInhibitorsIsToldAndAskedNothing)
{
    TestCompositor compositor(TestCompositor::Kind::offeringIdleNotifications);
    ASSERT_FALSE(compositor.socketPath().isEmpty());
    // ready() is not asked here, as this kind of compositor offers no wl_compositor; the client
    // just lends its connection.
    SurfaceClient client(compositor.socketPath());
    QWindow window;
    window.show();
    WaylandIdleInhibitor inhibitor(client.display(), [](QWindow&) { return nullptr; });
    EXPECT_FALSE(inhibitor.isOffered());
    inhibitor.holdOn({&window});
    EXPECT_EQ(inhibitor.held(), 0u);
}

} // namespace
} // namespace quellora::platform
