/*
 * The tests drive a time wheel without a screen: presses, drags, scrolls, keys and outside changes
 * go into the model, and position, index and callbacks are read back. A looping wheel's position
 * may run past its rows, such as 63 on the minute wheel, and wrapping it gives the index; the
 * AM/PM wheel stops at its ends. Typed digits and the tick limit depend on time, which moves only
 * when a test advances the virtual clock. The last test covers the pure functions between an hour
 * of 0 to 23 and the wheel rows.
 */
#include "core/editor/WheelColumnModel.h"
#include "core/editor/WheelTimeBindings.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

namespace quellora::editor {
namespace {

using testing::VirtualTime;
using timeWheels::Wheel;

// Holds one model with its clock and counts its callbacks. The callbacks capture `this`, so an
// object must stay where it was built. The animate callback is left empty, and the tests read the
// target position at once.
struct Wheel_ {
    explicit Wheel_(Wheel kind, int index = 0)
        : model(timeWheels::spec(kind), index, time, time,
                {.animate = {},
                 .haptic = [this] { ++haptics; },
                 .tick = [this] { ++ticks; },
                 .indexChanged = [this](int row) { changes.push_back(row); }})
    {
    }
    // Must stay above the model: members are built in the order they are declared, and the model's
    // constructor receives this clock.
    VirtualTime time{TimePoint{} + std::chrono::hours(1000)};
    int haptics = 0;
    int ticks = 0;
    std::vector<int> changes;
    WheelColumnModel model;
};

TEST(WheelColumnModel, NearestRoundsHalvesAwayFromZeroAndWrapLoops)
{
    EXPECT_EQ(nearestRow(2.5), 3);
    // Adding a half and rounding down would give -2 here; halves go away from zero on both sides.
    EXPECT_EQ(nearestRow(-2.5), -3);
    EXPECT_EQ(nearestRow(-1.3), -1);
    Wheel_ minute(Wheel::minute);
    EXPECT_EQ(minute.model.wrap(-1), 59);
    EXPECT_EQ(minute.model.wrap(60), 0);
    // -121 is -3 × 60 + 59, hence row 59. The plain % operator would give -1, which is no row.
    EXPECT_EQ(minute.model.wrap(-121), 59);
    Wheel_ period(Wheel::period);
    // The wheel with two rows does not loop: -1 stops at 0 and 5 stops at 1.
    EXPECT_EQ(period.model.wrap(-1), 0);
    EXPECT_EQ(period.model.wrap(5), 1);
}

TEST(WheelColumnModel, NearestPositionTurnsAtMostHalfWayAndForwardsOnATie)
{
    Wheel_ minute(Wheel::minute, 58);
    // From 58 to row 3 it is 5 rows forwards or 55 back, so the target is 58 + 5 = 63 and not 3.
    EXPECT_EQ(minute.model.nearestPosition(3), 63);
    Wheel_ back(Wheel::minute, 3);
    // The other way round: 5 rows back from 3 gives -2, which wraps to 58.
    EXPECT_EQ(back.model.nearestPosition(58), -2);
    Wheel_ tie(Wheel::hour24, 0);
    // Twelve rows either way on a wheel of 24. A tie goes forwards, so the target is 12 and not
    // -12.
    EXPECT_EQ(tie.model.nearestPosition(12), 12);
    Wheel_ minuteTie(Wheel::minute, 0);
    EXPECT_EQ(minuteTie.model.nearestPosition(30), 30);
    Wheel_ twelve(Wheel::hour12, 0);
    EXPECT_EQ(twelve.model.nearestPosition(6), 6);
    Wheel_ period(Wheel::period, 1);
    // Without looping there is one way to a row, so the position is the row itself.
    EXPECT_EQ(period.model.nearestPosition(0), 0);
}

TEST(WheelColumnModel, ClickRowsFromTheBand)
{
    // Rows are 50 high and the middle of the band is at 125. A click at 60 is (60 - 125) / 50 =
    // -1.3 rows, so 10 becomes 9; at 0 it is -2.5, rounded to -3, giving 7; at 249 it is 2.48,
    // giving 12.
    const std::vector<std::pair<double, int>> clicks = {{125, 10}, {60, 9}, {30, 8}, {0, 7}, {100, 9}, {249, 12}};
    for (const auto& [y, row] : clicks) {
        Wheel_ minute(Wheel::minute, 10);
        minute.model.tap(y);
        EXPECT_EQ(minute.model.index(), row) << y;
        EXPECT_TRUE(minute.model.focused());
    }
    Wheel_ period(Wheel::period, 0);
    // 20 is about two rows above the middle, but the wheel ends at row 0. The row does not change,
    // so nothing is reported.
    period.model.tap(20);
    EXPECT_EQ(period.model.index(), 0);
    EXPECT_TRUE(period.changes.empty());
}

TEST(WheelColumnModel, DragsAndScrollsMoveDirectlyAndSnapOnTheEnd)
{
    Wheel_ minute(Wheel::minute, 10);
    minute.model.pressDown();
    minute.model.dragBy(2);
    // Moving 2 down is 2 / 50 = 0.04 rows back.
    EXPECT_DOUBLE_EQ(minute.model.position(), 10 - 0.04);
    // The distance counts from the press and not from the last call: -130 gives 10 + 2.6 = 12.6.
    // Adding it to the first drag would give 12.56.
    minute.model.dragBy(-130);
    EXPECT_DOUBLE_EQ(minute.model.position(), 12.6);
    minute.model.dragEnded();
    EXPECT_EQ(minute.model.position(), 13);
    // One report, at the end. Rows passed during the drag are not reported, so the time does not
    // change until the wheel rests.
    EXPECT_EQ(minute.changes, std::vector<int>{13});

    Wheel_ period(Wheel::period, 0);
    // Scrolling is counted in rows and added up. A fixed wheel holds it at its ends, here 0 and
    // then 1.
    period.model.scrollBy(-3);
    EXPECT_EQ(period.model.position(), 0);
    period.model.scrollBy(4);
    EXPECT_EQ(period.model.position(), 1);
    period.model.scrollEnded();
    EXPECT_EQ(period.model.index(), 1);
}

TEST(WheelColumnModel, ArrowKeysStepAndStopAtTheEndsOfAFixedWheel)
{
    Wheel_ minute(Wheel::minute, 0);
    minute.model.step(-1);
    EXPECT_EQ(minute.model.index(), 59);
    // The position goes on to -1 and does not jump to 59, so the wheel turns one row backwards.
    EXPECT_EQ(minute.model.position(), -1);
    Wheel_ period(Wheel::period, 1);
    period.model.step(+1);
    EXPECT_EQ(period.model.index(), 1);
}

struct Typing {
    Wheel wheel;
    int start;
    std::vector<std::pair<std::string, int>> keys; // key, milliseconds waited before it
    int wait;                                      // after the last key
    int selected;
};

TEST(WheelColumnModel, TypedDigitsOnTheVirtualClock)
{
    // Two digits that form a value select at once: 1, 7 gives 17. If they form none, the second
    // stands alone: 29 is no hour, so 9. On the 12-hour wheel row 0 is 1, so 12 is row 11, and a
    // lone 0 selects nothing. After a pause of 600 ms or more a digit starts afresh, and so does
    // one after a finished pair: 4, 5, 6 ends at 6.
    const std::vector<Typing> cases = {
        {Wheel::hour24, 0, {{"1", 0}, {"7", 100}}, 0, 17},
        {Wheel::hour24, 0, {{"2", 0}, {"9", 100}}, 0, 9},
        {Wheel::hour24, 3, {{"7", 0}}, 600, 7},
        {Wheel::hour24, 3, {{"1", 0}, {"7", 700}}, 600, 7},
        {Wheel::hour24, 3, {{"1", 0}, {"7", 1300}}, 600, 7},
        {Wheel::hour12, 3, {{"1", 0}, {"2", 100}}, 0, 11},
        {Wheel::hour12, 3, {{"1", 0}, {"5", 100}}, 0, 4},
        {Wheel::hour12, 3, {{"0", 0}}, 600, 3},
        {Wheel::minute, 58, {{"0", 0}, {"3", 100}}, 0, 3},
        {Wheel::minute, 10, {{"7", 0}, {"5", 100}}, 0, 5},
        {Wheel::minute, 10, {{"4", 0}, {"5", 100}, {"6", 100}}, 600, 6},
    };
    for (const Typing& c : cases) {
        Wheel_ wheel(c.wheel, c.start);
        for (const auto& [key, wait] : c.keys) {
            // The wait comes before its key, so a digit whose time runs out in the pause is
            // selected before the next one arrives.
            wheel.time.advance(Millis(wait));
            EXPECT_TRUE(wheel.model.handleDigits(key));
        }
        wheel.time.advance(Millis(c.wait));
        EXPECT_EQ(wheel.model.index(), c.selected) << c.keys.front().first << " on wheel " << int(c.wheel);
    }
}

TEST(WheelColumnModel, ASingleDigitWaitsSixTenthsAndForwardsTurnThroughMidnight)
{
    Wheel_ hour(Wheel::hour24, 3);
    hour.model.handleDigits("1");
    hour.time.advance(Millis(599));
    // One millisecond short of 600 the digit is still open, because a second one could make it 10
    // to 19.
    EXPECT_EQ(hour.model.index(), 3);
    hour.time.advance(Millis(1));
    EXPECT_EQ(hour.model.index(), 1);

    Wheel_ minute(Wheel::minute, 58);
    minute.model.handleDigits("0");
    minute.model.handleDigits("3");
    // Typing takes the short way as well: from 58 to 03 is 5 rows forwards, giving 63.
    EXPECT_EQ(minute.model.position(), 63);
}

TEST(WheelColumnModel, OtherPressesAreLeftToOthers)
{
    Wheel_ hour(Wheel::hour24, 3);
    // A press counts if it is one ASCII digit. Two digits in one text, an empty text and a digit
    // of another script are passed on, and the wheel must not take the focus for them.
    for (const std::string press : {"a", " ", "12", "", "\u0663"})
        EXPECT_FALSE(hour.model.handleDigits(press)) << press;
    EXPECT_FALSE(hour.model.focused());
    Wheel_ period(Wheel::period, 0);
    EXPECT_FALSE(period.model.handleDigits("1"));
}

TEST(WheelColumnModel, OneHapticPerRowButTicksThrottled)
{
    Wheel_ minute(Wheel::minute, 0);
    for (int i = 0; i < 20; ++i) {
        minute.model.scrollBy(1);
        minute.time.advance(Millis(10));
    }
    EXPECT_EQ(minute.haptics, 20);
    EXPECT_EQ(minute.ticks, 4) << "every 50 ms: at 0, 50, 100, 150";
    // 20.2 still rounds to row 20, so no new row has been reached.
    minute.model.scrollBy(0.2);
    EXPECT_EQ(minute.haptics, 20) << "the same rounded row";
}

TEST(WheelColumnModel, AnOutsideChangeMovesTheShortWayWithoutReportingBack)
{
    Wheel_ minute(Wheel::minute, 3);
    minute.model.indexSetFromOutside(58);
    EXPECT_EQ(minute.model.position(), -2);
    // The value came from outside. Reporting it back would send the same change round again.
    EXPECT_TRUE(minute.changes.empty());
}

TEST(TimeWheels, BindingsKeepTheHalfOfTheDay)
{
    using namespace timeWheels;
    // Row 0 of the 12-hour wheel is 1 and row 11 is 12, so midnight and noon both sit on row 11
    // and the period row tells them apart.
    EXPECT_EQ(label(Wheel::hour12, hour12Row(0)), "12");
    EXPECT_EQ(periodRow(0), 0);
    EXPECT_EQ(label(Wheel::hour12, hour12Row(12)), "12");
    EXPECT_EQ(periodRow(12), 1);
    EXPECT_EQ(label(Wheel::hour12, hour12Row(23)), "11");
    // The second argument is the current hour. Changing the period keeps the place in the half
    // day: 9 becomes 21, and 21 becomes 9.
    EXPECT_EQ(hourFromPeriodRow(1, 9), 21);
    EXPECT_EQ(hourFromPeriodRow(0, 21), 9);
    // Row 11 means 12, and the current hour decides the half: at 15 it gives noon (12), at 3 it
    // gives midnight (0).
    EXPECT_EQ(hourFrom12Row(11, 15), 12);
    EXPECT_EQ(hourFrom12Row(11, 3), 0);
    // An hour above 23 is read as 23 by each function: row 23, row 10 (11 o'clock) and PM. Row 0
    // is then one in the afternoon, 13.
    EXPECT_EQ(hour24Row(30), 23);
    EXPECT_EQ(hour12Row(30), 10);
    EXPECT_EQ(periodRow(30), 1);
    EXPECT_EQ(hourFrom12Row(0, 30), 13);
    EXPECT_EQ(label(Wheel::minute, 5), "05");
    EXPECT_EQ(label(Wheel::period, 1), "PM");
}

} // namespace
} // namespace quellora::editor
