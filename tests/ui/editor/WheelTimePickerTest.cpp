/*
 * Drives WheelTimePicker with synthetic mouse, wheel, key and focus events and checks the time it
 * reports. Picker supplies a virtual clock and stores the latest timeChanged values, so waits such
 * as settling after a scroll or applying a typed digit happen only when a test advances the clock.
 * Pixel positions in the tests rest on wheels 250 high with rows of 50, the chosen row lying
 * between 100 and 150.
 */
#include "ui/editor/WheelColumn.h"
#include "ui/editor/WheelTimePicker.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

namespace quellora::ui {
namespace {

using testing::VirtualTime;

// The picker is declared last, so the clock, counter and results it refers to are initialised
// before it and outlive it.
struct Picker {
    Picker(std::int64_t startHour, std::int64_t startMinute, bool use24Hour)
        : picker(startHour, startMinute, use24Hour, time, time, [this] { ++ticks; })
    {
        QObject::connect(&picker, &WheelTimePicker::timeChanged, &picker, [this](std::int64_t h, std::int64_t m) {
            this->hour = h;
            this->minute = m;
        });
        // Clicks and drags use fixed pixel positions, so the picker must have its natural size
        // before it is shown.
        picker.resize(picker.sizeHint());
        picker.show();
    }
    VirtualTime time{TimePoint{} + std::chrono::hours(2000)};
    int ticks = 0;
    // -1 is no valid hour or minute: it stays until the first timeChanged, which lets a test see
    // that nothing has been chosen yet. The signal carries both values, so turning one wheel fills
    // in the other too.
    std::int64_t hour = -1;
    std::int64_t minute = -1;
    WheelTimePicker picker;
};

// An empty pixels stands for a notched mouse wheel, a filled one for a trackpad. sendEvent
// delivers at once, so the wheel has handled the event on return.
void scroll(QWidget* wheel, QPoint pixels, QPoint angle)
{
    QWheelEvent event(QPointF(40, 125), wheel->mapToGlobal(QPointF(40, 125)), pixels, angle, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(wheel, &event);
}

TEST(WheelTimePicker, ClicksSelectTheRowUnderThePointer)
{
    Picker p(7, 0, true);
    ASSERT_EQ(p.picker.minuteWheel()->size(), QSize(88, 250));
    // 60 lies in the row from 50 to 100, one above the band, so minute 0 steps back to 59. The
    // later click at 249 is two rows below the band: 7 becomes 9.
    QTest::mouseClick(p.picker.minuteWheel(), Qt::LeftButton, {}, QPoint(44, 60));
    EXPECT_EQ(p.minute, 59) << "the row above the band, across the wrap";
    EXPECT_EQ(p.hour, 7);
    // Qt reports hasFocus() only in an active window, which a test platform may not provide, so
    // the model's own flag is accepted as well.
    EXPECT_TRUE(p.picker.minuteWheel()->hasFocus() || p.picker.minuteWheel()->model().focused());
    QTest::mouseClick(p.picker.hourWheel(), Qt::LeftButton, {}, QPoint(44, 249));
    EXPECT_EQ(p.hour, 9);
}

TEST(WheelTimePicker, ScrollingTurnsAndSettlesWhenTheEventsStop)
{
    Picker p(7, 10, true);
    QWidget* minutes = p.picker.minuteWheel();
    scroll(minutes, {}, QPoint(0, -240)); // two notches down: two rows on
    scroll(minutes, {}, QPoint(0, -60));  // half a notch of a high-resolution wheel
    EXPECT_EQ(p.minute, -1) << "nothing is chosen while the wheel turns";
    // The wait runs from the last event: 119 ms is still turning, 120 ms settles.
    p.time.advance(Millis(119));
    EXPECT_EQ(p.minute, -1);
    p.time.advance(Millis(1));
    EXPECT_EQ(p.minute, 13) << "2.5 rows on, settled on the nearest";
    EXPECT_GE(p.ticks, 1);

    // From 13, 1.35 rows back is 11.65, which settles on 12.
    scroll(minutes, QPoint(0, 30), QPoint(0, 30)); // a trackpad: 30 points up, 1.35 rows back
    p.time.advance(Millis(120));
    EXPECT_EQ(p.minute, 12);
    // Each step is only 0.045 of a row. Rounding them one by one would never move the wheel;
    // summed, they take 12 to 13.35, settling on 13.
    for (int point = 0; point < 30; ++point) // a touchpad's small steps add up the same
        scroll(minutes, QPoint(0, -1), QPoint(0, -1));
    p.time.advance(Millis(120));
    EXPECT_EQ(p.minute, 13);
}

TEST(WheelTimePicker, EachNotchTurnsOneRowEitherWay)
{
    Picker p(7, 15, true);
    QWidget* minutes = p.picker.minuteWheel();
    struct Notch {
        int angle;
        std::int64_t minute;
    };
    // Down, down, then back up one notch at a time, each settled before the next.
    const Notch notches[] = {{-120, 16}, {-120, 17}, {120, 16}, {120, 15}, {120, 14}, {-120, 15}};
    for (const Notch& notch : notches) {
        scroll(minutes, {}, QPoint(0, notch.angle));
        p.time.advance(Millis(120));
        EXPECT_EQ(p.minute, notch.minute) << "after a notch of " << notch.angle;
    }
}

TEST(WheelTimePicker, DraggingFollowsThePointerAndASmallMoveIsAClick)
{
    Picker p(7, 30, true);
    QWidget* minutes = p.picker.minuteWheel();
    QTest::mousePress(minutes, Qt::LeftButton, {}, QPoint(44, 200));
    // Built by hand so that the event itself says the left button is held.
    QMouseEvent move(QEvent::MouseMove, QPointF(44, 90), minutes->mapToGlobal(QPointF(44, 90)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(minutes, &move);
    // Read before the release, while the position is still fractional: 110 points up at 50 a row
    // gives 32.2. The release then settles on 32 without any clock time passing.
    EXPECT_DOUBLE_EQ(p.picker.minuteWheel()->model().position(), 30 + 110.0 / 50);
    QTest::mouseRelease(minutes, Qt::LeftButton, {}, QPoint(44, 90));
    EXPECT_EQ(p.minute, 32);

    // 175 is in the row below the band. Taken as a drag, 2 points down would settle back on 32, so
    // 33 tells the two apart.
    QTest::mousePress(minutes, Qt::LeftButton, {}, QPoint(44, 175));
    QMouseEvent nudge(QEvent::MouseMove, QPointF(44, 177), minutes->mapToGlobal(QPointF(44, 177)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(minutes, &nudge);
    QTest::mouseRelease(minutes, Qt::LeftButton, {}, QPoint(44, 177));
    EXPECT_EQ(p.minute, 33) << "2 points is no drag: the row below is clicked";
}

TEST(WheelTimePicker, KeysStepAndTypedDigitsApplyOnTime)
{
    Picker p(7, 0, true);
    QWidget* hours = p.picker.hourWheel();
    QTest::keyClick(hours, Qt::Key_Up);
    EXPECT_EQ(p.hour, 6);
    QTest::keyClick(hours, Qt::Key_1);
    QTest::keyClick(hours, Qt::Key_7);
    EXPECT_EQ(p.hour, 17);
    // A 2 could still become 20 to 23, so it waits for a second digit and applies alone after 600
    // ms. The 17 before it was complete and applied at once.
    QTest::keyClick(hours, Qt::Key_2);
    EXPECT_EQ(p.hour, 17);
    p.time.advance(Millis(600));
    EXPECT_EQ(p.hour, 2);
    QTest::keyClick(hours, Qt::Key_A);
    EXPECT_EQ(p.hour, 2);
}

TEST(WheelTimePicker, TwelveHourWheelsKeepHourOnTheTwentyFourHourClock)
{
    Picker p(9, 0, false);
    ASSERT_NE(p.picker.periodWheel(), nullptr);
    // The 12-hour wheel starts at 1, so 9 is at index 8.
    EXPECT_EQ(p.picker.hourWheel()->index(), 8);
    QTest::keyClick(p.picker.periodWheel(), Qt::Key_Down);
    EXPECT_EQ(p.hour, 21);
    QTest::keyClick(p.picker.periodWheel(), Qt::Key_Down);
    EXPECT_EQ(p.hour, 21) << "PM is the last row";
    QTest::keyClick(p.picker.periodWheel(), Qt::Key_1);
    // Longer than the 600 ms after which a lone digit would apply on the hour wheel.
    p.time.advance(Millis(700));
    EXPECT_EQ(p.hour, 21) << "AM/PM takes no digits";
    QTest::keyClick(p.picker.hourWheel(), Qt::Key_1);
    QTest::keyClick(p.picker.hourWheel(), Qt::Key_2);
    EXPECT_EQ(p.hour, 12) << "\"12\" in the afternoon is noon";
    // 75 is one row above the band, so PM turns to AM and 12 becomes midnight, hour 0.
    QTest::mouseClick(p.picker.periodWheel(), Qt::LeftButton, {}, QPoint(37, 75));
    EXPECT_EQ(p.hour, 0);

    p.picker.set24Hour(true);
    EXPECT_EQ(p.picker.periodWheel(), nullptr);
    EXPECT_EQ(p.picker.hourWheel()->index(), 0);
}

// Sends the event straight to the wheel, so the outcome does not depend on whether the window is
// active.
void sendFocus(QWidget* wheel, QEvent::Type type)
{
    QFocusEvent event(type, Qt::TabFocusReason);
    QApplication::sendEvent(wheel, &event);
}

TEST(WheelTimePicker, TheBandEasesOutToItsFocusedLookAndBack)
{
    Picker p(7, 30, true);
    WheelColumn* wheel = p.picker.minuteWheel();
    EXPECT_EQ(wheel->focusLevel(), 0);

    sendFocus(wheel, QEvent::FocusIn);
    EXPECT_EQ(wheel->focusLevel(), 0) << "the change starts from the look on screen";
    p.time.advance(Millis(50));
    const double third = wheel->focusLevel();
    EXPECT_GT(third, 1.0 / 3) << "an ease-out runs ahead of a steady pace";
    EXPECT_LT(third, 1.0);
    p.time.advance(Millis(99));
    EXPECT_LT(wheel->focusLevel(), 1.0);
    p.time.advance(Millis(1));
    EXPECT_EQ(wheel->focusLevel(), 1.0) << "done after 0.15 s";
    // Counts are compared with each other, not with zero, since other timers may be armed on the
    // same clock.
    const auto armed = p.time.armedCount();
    p.time.advance(Millis(100));
    EXPECT_LT(p.time.armedCount(), armed) << "no frames once it rests";
    const auto resting = p.time.armedCount();
    sendFocus(wheel, QEvent::FocusIn);
    EXPECT_EQ(p.time.armedCount(), resting) << "the focus it already has starts nothing";

    sendFocus(wheel, QEvent::FocusOut);
    p.time.advance(Millis(30));
    const double leaving = wheel->focusLevel();
    EXPECT_LT(leaving, 1.0);
    // No clock time passes between the two readings, so the way back must start from exactly the
    // level reached, then take its full 150 ms.
    sendFocus(wheel, QEvent::FocusIn);
    EXPECT_DOUBLE_EQ(wheel->focusLevel(), leaving) << "turning back mid-way does not jump";
    p.time.advance(Millis(150));
    EXPECT_EQ(wheel->focusLevel(), 1.0);
}

} // namespace
} // namespace quellora::ui
