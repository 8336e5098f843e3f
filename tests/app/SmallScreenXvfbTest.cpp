// The real dovrel program on a 1366 x 768 X server whose panel takes 30
// pixels at the bottom: the main window, with a window manager's frame around
// it, stays beside the panel.
#include "XvfbProgramFixture.h"
#include "ui/shell/WindowPlacement.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRect>
#include <QTest>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace {

using quellora::testing::OwnXServer;
using quellora::testing::runOnDisplay;

struct SmallScreenXvfbTest : XvfbProgramFixture {
    SmallScreenXvfbTest() { screen = QStringLiteral("1366x768x24"); }

    // What a window manager publishes once a panel's strut keeps the bottom
    // 30 pixels for itself: the work area that windows may take.
    void publishWorkArea(const QRect& area)
    {
        xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(connection), 0);
        const char name[] = "_NET_WORKAREA";
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr),
            &std::free);
        ASSERT_NE(atom, nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const std::uint32_t values[] = {std::uint32_t(area.x()), std::uint32_t(area.y()), std::uint32_t(area.width()),
                                        std::uint32_t(area.height())};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_CARDINAL, 32, 4, values);
        // A round trip: the property is there before the program looks.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        xcb_disconnect(connection);
    }

    // The main window's client rectangle, once it is on screen.
    std::optional<QRect> mainWindow()
    {
        const QString found = runOnDisplay(xdotool,
                                           {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                            QStringLiteral("--name"), QStringLiteral("^Quellora$")},
                                           display);
        if (found.isEmpty())
            return std::nullopt;
        const QString shell = runOnDisplay(
            xdotool,
            {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), found.split(QLatin1Char('\n')).first()},
            display);
        int x = 0, y = 0, width = 0, height = 0;
        for (const QString& line : shell.split(QLatin1Char('\n'))) {
            const int value = line.section(QLatin1Char('='), 1).toInt();
            if (line.startsWith(QStringLiteral("X=")))
                x = value;
            else if (line.startsWith(QStringLiteral("Y=")))
                y = value;
            else if (line.startsWith(QStringLiteral("WIDTH=")))
                width = value;
            else if (line.startsWith(QStringLiteral("HEIGHT=")))
                height = value;
        }
        if (width <= 0 || height <= 0)
            return std::nullopt;
        return QRect(x, y, width, height);
    }
};

TEST_F(SmallScreenXvfbTest, TheMainWindowAndItsFrameFitBesideThePanel)
{
    const QRect workArea(0, 0, 1366, 738);
    publishWorkArea(workArea);
    auto program = startProgram({});
    std::optional<QRect> client;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (client = mainWindow()).has_value(); }, OwnXServer::deadlineMs))
        << whatWasSaid(*program);
    EXPECT_TRUE(workArea.contains(client->marginsAdded(quellora::ui::assumedWindowFrame)))
        << client->x() << "," << client->y() << " " << client->width() << " x " << client->height();
    EXPECT_EQ(client->width(), 1080) << "as wide as on a large screen";
    program->terminate();
    EXPECT_TRUE(program->waitForFinished(10000));
}

} // namespace
