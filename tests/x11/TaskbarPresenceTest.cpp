// The taskbar switch on a real X server: the program's window asks the
// desktop to leave it out of the taskbar and to list it again, whether the
// window is already on screen or not yet, and keeps the other states it has.
#include "platform/shell/X11TaskbarPresence.h"
#include "support/qt/OwnXServer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <xcb/xcb.h>

namespace {

using quellora::platform::X11TaskbarPresence;
using quellora::testing::OwnXServer;

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// What the window manager and a taskbar read of a window, over a connection
// of their own.
class StateReader {
public:
    explicit StateReader(const QByteArray& display) : m_connection(xcb_connect(display.constData(), nullptr))
    {
        m_state = atom("_NET_WM_STATE");
        m_skip = atom("_NET_WM_STATE_SKIP_TASKBAR");
        m_above = atom("_NET_WM_STATE_ABOVE");
    }
    ~StateReader() { xcb_disconnect(m_connection); }

    std::vector<xcb_atom_t> states(xcb_window_t window)
    {
        Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(m_connection,
                                   xcb_get_property(m_connection, 0, window, m_state, XCB_ATOM_ATOM, 0, 64), nullptr),
            &std::free);
        if (!reply || reply->format != 32)
            return {};
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        return {data, data + xcb_get_property_value_length(reply.get()) / 4};
    }

    bool has(xcb_window_t window, xcb_atom_t wanted)
    {
        const auto all = states(window);
        return std::find(all.begin(), all.end(), wanted) != all.end();
    }

    bool mapped(xcb_window_t window)
    {
        Reply<xcb_get_window_attributes_reply_t> reply(
            xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr),
            &std::free);
        return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    // The requests of the program reach the server on a connection of their
    // own, so what they change is waited for, never read once.
    bool becomes(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, OwnXServer::deadlineMs); }

    xcb_atom_t skip() const { return m_skip; }
    xcb_atom_t above() const { return m_above; }

private:
    xcb_atom_t atom(const char* name)
    {
        Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(m_connection,
                                  xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
                                  nullptr),
            &std::free);
        return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }

    xcb_connection_t* m_connection;
    xcb_atom_t m_state = XCB_ATOM_NONE;
    xcb_atom_t m_skip = XCB_ATOM_NONE;
    xcb_atom_t m_above = XCB_ATOM_NONE;
};

TEST(TaskbarPresenceTest, SwitchTakesTheWindowOutOfTheTaskbarAndBackBeforeAndWhileItShows)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    OwnXServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    qputenv("DISPLAY", server.display());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int argc = 1;
    char name[] = "x11_tests";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    auto presence = X11TaskbarPresence::forApplication();
    ASSERT_NE(presence, nullptr) << "the application does not draw through X11";
    StateReader reader(server.display());

    // Off before the window first shows: the wish survives Qt's own states
    // being written when it maps.
    QWidget window;
    window.setWindowFlag(Qt::WindowStaysOnTopHint);
    window.resize(300, 200);
    const auto id = static_cast<xcb_window_t>(window.winId());
    presence->setListed(id, false);
    window.show();
    ASSERT_TRUE(reader.becomes([&] { return reader.mapped(id); }));
    EXPECT_TRUE(reader.has(id, reader.skip()));
    EXPECT_TRUE(reader.has(id, reader.above())) << "Qt's own state is kept";

    // Both ways while it is on screen; the other states stay.
    presence->setListed(id, true);
    EXPECT_TRUE(reader.becomes([&] { return !reader.has(id, reader.skip()); }));
    EXPECT_TRUE(reader.has(id, reader.above()));
    presence->setListed(id, false);
    EXPECT_TRUE(reader.becomes([&] { return reader.has(id, reader.skip()); }));
    presence->setListed(id, false);
    const auto once = reader.states(id);
    EXPECT_EQ(std::count(once.begin(), once.end(), reader.skip()), 1) << "asking twice lists the state once";
    EXPECT_TRUE(reader.mapped(id)) << "the window stays open";
}

} // namespace
