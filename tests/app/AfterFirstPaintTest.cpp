// What waits for the main window's first frame comes once: after the frame,
// after a hiding that came before any frame, or after a while when the
// window is never painted at all, and never for a window that is gone.
#include "app/AfterFirstPaint.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <memory>

namespace quellora::app {
namespace {

using namespace std::chrono_literals;

// Long enough that a loaded machine paints and hides well before it.
constexpr auto neverBeforeTheTest = 10min;
constexpr int generousMs = 20000;

TEST(AfterFirstPaint, ComesOnceAfterTheFirstFrameOrAHidingBeforeIt)
{
    for (const bool hideFirst : {false, true}) {
        SCOPED_TRACE(hideFirst ? "hidden before a frame" : "painted");
        QWidget window;
        window.resize(200, 100);
        int calls = 0;
        new AfterFirstPaint(
            window, [&] { ++calls; }, neverBeforeTheTest);
        if (hideFirst) {
            // Shown and hidden on one turn: its frame was never drawn.
            window.show();
            window.hide();
        } else {
            window.show();
            window.repaint();
            // On the turn after the frame, never inside its paint.
            EXPECT_EQ(calls, 0);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, generousMs));
        window.show();
        window.repaint();
        window.hide();
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, 1);
    }
}

TEST(AfterFirstPaint, AWindowNeverPaintedStillGetsItAfterTheLatestWait)
{
    QWidget window;
    int calls = 0;
    new AfterFirstPaint(
        window, [&] { ++calls; }, 50ms);
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, generousMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
}

TEST(AfterFirstPaint, NothingComesForAWindowThatIsGone)
{
    int calls = 0;
    {
        auto window = std::make_unique<QWidget>();
        new AfterFirstPaint(
            *window, [&] { ++calls; }, 1ms);
        window->show();
        window->repaint();
    }
    // Timers fire in the order of their deadlines: once one set after the
    // watcher's latest moment has fired, a call would have come already.
    bool later = false;
    QTimer::singleShot(50, [&] { later = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return later; }, generousMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace quellora::app
