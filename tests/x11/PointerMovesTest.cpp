// Pointer moves told by the X server's raw motion events, on a real server:
// a move made by another client anywhere on the display is seen, nothing
// reaches the program once the last watch is gone, and neither the home
// screen's pulse nor the companion's eyes send the display anything while
// the pointer rests.
#include "../ui/home/HomeFixture.h"
#include "platform/input/X11PointerMoves.h"
#include "platform/util/X11Connection.h"
#include "support/qt/OwnXServer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>
#include <QTest>

#include <memory>

#include <xcb/xcb.h>

namespace quellora::ui {

struct DashboardViewTestAccess {
    static void pulse(DashboardView& view) { view.pulse(); }
};

} // namespace quellora::ui

namespace {

using quellora::platform::X11PointerMoves;
using quellora::testing::OwnXServer;
using quellora::testing::runOnDisplay;

struct PointerMovesOnX11 : ::testing::Test {
    std::unique_ptr<OwnXServer> server;
    std::unique_ptr<QApplication> application;
    QString xdotool;
    int argc = 1;
    char name[10] = "x11_tests";
    char* argv[2] = {name, nullptr};

    void SetUp() override
    {
        xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() || xdotool.isEmpty())
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        server = std::make_unique<OwnXServer>();
        ASSERT_FALSE(server->display().isEmpty()) << "Xvfb did not start";
        qputenv("DISPLAY", server->display());
        qputenv("QT_QPA_PLATFORM", "xcb");
        application = std::make_unique<QApplication>(argc, argv);
    }

    // Through the XTEST extension's device, as a mouse moves it (xdotool's
    // "mousemove" warps the pointer instead, which no device reports).
    void movePointerBy(int dx, int dy)
    {
        runOnDisplay(
            xdotool,
            {QStringLiteral("mousemove_relative"), QStringLiteral("--"), QString::number(dx), QString::number(dy)},
            QString::fromLatin1(server->display()));
    }
};

TEST_F(PointerMovesOnX11, AMoveAnywhereOnTheDisplayIsSeenOnlyWhileWatched)
{
    X11PointerMoves moves(QString::fromLatin1(server->display()));
    auto watch = moves.watch();
    ASSERT_TRUE(watch.has_value()) << "Xvfb offers XInput 2.1 or later";
    EXPECT_EQ(moves.seen(), 0U);

    // No window of the program is under the pointer, or anywhere at all.
    movePointerBy(100, 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return moves.seen() > 0; }, OwnXServer::deadlineMs));

    watch.reset();
    const auto seen = moves.seen();
    const auto read = moves.rawEventsRead();
    movePointerBy(-30, 20);
    movePointerBy(40, -10);
    // Watching again waits for the server's answer, which comes after every
    // event it sent before: moves made meanwhile would be read here.
    auto again = moves.watch();
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(moves.rawEventsRead(), read) << "the display still sent moves with nothing watching";
    EXPECT_EQ(moves.seen(), seen);

    movePointerBy(-50, -50);
    EXPECT_TRUE(QTest::qWaitFor([&] { return moves.seen() > seen; }, OwnXServer::deadlineMs));
}

TEST_F(PointerMovesOnX11, WithoutADisplayNothingIsWatched)
{
    X11PointerMoves moves{QString()};
    EXPECT_FALSE(moves.watch().has_value());
}

// The sequence number of Qt's connection: two probes one apart saw no
// request of anyone else's between them.
unsigned int nextRequest(xcb_connection_t* connection)
{
    const auto cookie = xcb_get_input_focus(connection);
    xcb_discard_reply(connection, cookie.sequence);
    return cookie.sequence;
}

TEST_F(PointerMovesOnX11, AHomeTickWithThePointerAtRestSendsTheDisplayNothing)
{
    using namespace quellora::ui;
    xcb_connection_t* qt = quellora::platform::applicationX11Connection();
    ASSERT_NE(qt, nullptr);
    X11PointerMoves moves(QString::fromLatin1(server->display()));
    uitest::HomeFixture home;
    home.pointerMoves = &moves;
    HomeCompanionLook drawn;
    home.companion.make = [](QWidget* parent, const quellora::Clock&, AnimationDriver&) { return new QWidget(parent); };
    home.companion.update = [&](QWidget*, const HomeCompanionLook& look) { drawn = look; };
    DashboardView& view = home.shown();
    // The first tick asks where the pointer is: it may have moved unwatched.
    auto before = nextRequest(qt);
    DashboardViewTestAccess::pulse(view);
    EXPECT_GT(nextRequest(qt) - before, 1U);
    ASSERT_TRUE(view.attentive());

    home.time.jumpTo(home.time.now() + quellora::Millis(1'000));
    before = nextRequest(qt);
    DashboardViewTestAccess::pulse(view);
    EXPECT_EQ(nextRequest(qt) - before, 1U) << "a tick with the pointer at rest asked the display";
    // Nor do the eyes, at each frame, while the user counts as present.
    ASSERT_TRUE(drawn.gaze && drawn.attentive);
    drawn.gaze();
    before = nextRequest(qt);
    drawn.gaze();
    drawn.gaze();
    EXPECT_EQ(nextRequest(qt) - before, 1U) << "the eyes asked the display for a resting pointer";

    const auto seen = moves.seen();
    movePointerBy(20, 20);
    ASSERT_TRUE(QTest::qWaitFor([&] { return moves.seen() > seen; }, OwnXServer::deadlineMs));
    home.time.jumpTo(home.time.now() + quellora::Millis(1'000));
    before = nextRequest(qt);
    DashboardViewTestAccess::pulse(view);
    EXPECT_GT(nextRequest(qt) - before, 1U) << "a tick after a move did not ask where the pointer is";
    before = nextRequest(qt);
    drawn.gaze();
    EXPECT_GT(nextRequest(qt) - before, 1U) << "the eyes did not ask where the pointer went";

    view.hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.windowVisible(); }, OwnXServer::deadlineMs));
    const auto read = moves.rawEventsRead();
    movePointerBy(-20, -20);
    auto watch = moves.watch();
    EXPECT_EQ(moves.rawEventsRead(), read) << "a hidden home still had moves sent";
}

} // namespace
