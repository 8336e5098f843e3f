/*
 * Checks when the companion's view ticks, which time it draws at and what it tells a screen
 * reader. A virtual clock supplies the time, so the picture's time can be compared exactly, while
 * showing and hiding go through real Qt events. The view and the animation driver are asked side
 * by side: when the view stops ticking, the driver's pace must fall to 0.
 */
#include "ui/companion/DuzavView.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTimer>

#include <cmath>
#include <limits>

namespace quellora::ui {
namespace {

// Searches children at every depth and counts the active timers; a timer that exists but is
// stopped does not count.
int runningTimers(const QObject& object)
{
    int running = 0;
    for (const QTimer* timer : object.findChildren<QTimer*>())
        running += timer->isActive() ? 1 : 0;
    return running;
}

TEST(DuzavView, TicksOnlyWhileAnimatedOnScreenWithoutAFixedTime)
{
    // The clock and the driver come before the window, so they outlive the view that is destroyed
    // with it.
    const testing::VirtualTime clock(TimePoint(Millis(1'000'000)));
    AnimationDriver animation;
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    auto* view = DuzavView::figure(clock, animation, 5, false, DuzavMood::natural, &window);
    // Never shown: no timer at all.
    EXPECT_FALSE(view->isTicking());
    EXPECT_EQ(runningTimers(*view), 0);
    EXPECT_EQ(animation.tickPace(), 0);

    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(view->isTicking());
    // The interval is whole milliseconds: 30 frames a second become 33 ms, which is about 30.3
    // ticks a second.
    EXPECT_NEAR(animation.tickPace(), 1000.0 / 33, 1e-9);

    // The fixed time wins over the animation.
    view->setTime(12.0);
    EXPECT_FALSE(view->isTicking());
    EXPECT_EQ(view->pictureTime(), 12.0);
    // Clearing the fixed time hands the view back to its animation without another call.
    view->setTime(std::nullopt);
    EXPECT_TRUE(view->isTicking());

    // Hiding the window stops it; showing it again restarts it.
    window.hide();
    QApplication::processEvents();
    EXPECT_FALSE(view->isTicking());
    EXPECT_EQ(animation.tickPace(), 0);
    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(view->isTicking());

    view->setAnimated(false, 30);
    EXPECT_FALSE(view->isTicking());
    // Neither animated nor given a fixed time, the view draws at 0.
    EXPECT_EQ(view->pictureTime(), 0);
}

TEST(DuzavView, FrameRateIsAtLeastOneFrameASecond)
{
    EXPECT_EQ(frameIntervalMillis(30), 33);
    EXPECT_EQ(frameIntervalMillis(0), 1000);
    EXPECT_EQ(frameIntervalMillis(-5), 1000);
    EXPECT_EQ(frameIntervalMillis(std::nan("")), 1000);
    // Dividing 1000 by infinity gives 0, hence the lower bound of 1 ms.
    EXPECT_GE(frameIntervalMillis(std::numeric_limits<double>::infinity()), 1);
}

// Stages count from 0 in the code and from 1 in the spoken name, so 7 is read as 8.
TEST(DuzavView, AnnouncesItsStageFromOne)
{
    EXPECT_EQ(companionAccessibleName(0, false), QStringLiteral("Companion, stage 1 of 8"));
    EXPECT_EQ(companionAccessibleName(2, true), QStringLiteral("Companion, stage 3 of 8, wilted"));
    const testing::VirtualTime clock(TimePoint(Millis(1'000'000)));
    AnimationDriver animation;
    DuzavView view(clock, animation);
    // The view is never shown: setting the stage is enough to renew the name.
    view.setStage(7);
    EXPECT_EQ(view.accessibleName(), QStringLiteral("Companion, stage 8 of 8"));
}

TEST(DuzavView, AnimatedViewDrawsAtItsClock)
{
    // The companion's time counts from 1 January 2001.
    testing::VirtualTime clock(TimePoint(Millis(978'307'203'000)));
    // In Unix time that day began at 978'307'200'000 ms UTC, so this clock stands 3 seconds after
    // it.
    AnimationDriver animation;
    auto* view = DuzavView::figure(clock, animation, 7, false, DuzavMood::natural);
    // Made without a parent, the view needs an owner; declared last, it goes before the clock and
    // the driver.
    std::unique_ptr<DuzavView> owner(view);
    view->resize(160, 160);
    EXPECT_EQ(view->pictureTime(), 3.0);
    QImage first(160, 160, QImage::Format_ARGB32_Premultiplied);
    first.fill(Qt::transparent);
    view->render(&first);
    clock.jumpTo(TimePoint(Millis(978'307'209'000)));
    EXPECT_EQ(view->pictureTime(), 9.0);
    QImage second(160, 160, QImage::Format_ARGB32_Premultiplied);
    second.fill(Qt::transparent);
    view->render(&second);
    EXPECT_NE(first, second);
}

} // namespace
} // namespace quellora::ui
