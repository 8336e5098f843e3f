/*
 * Checks how a list of wake-up times becomes averages, calendar windows and labels. A test builds
 * a model from local times and a "now" that it passes in itself, so the results don't depend on
 * the day the tests run. The model groups the times by Berlin day, and counts, grids and averages
 * are then read from those days. Month and year queries take an anchor time, which stepped() moves
 * and rangeCount(), rangeLabel() and the grids interpret.
 */
#include "core/stats/StatsModel.h"

#include "support/Calendars.h"

#include <gtest/gtest.h>

using namespace quellora;
using namespace quellora::stats;
using namespace quellora::testing;

namespace {

// Wednesday 18 March 2026, mid-morning in Berlin.
const Calendar berlinCalendar = berlin();
TimePoint at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return local(berlinCalendar, year, month, day, hour, minute);
}
// Has to stay below berlinCalendar: globals in one file are initialised from top to bottom, and
// at() already reads the calendar here.
const TimePoint fixedNow = at(2026, 3, 18, 10, 0);

// Leaves the names argument at its default, which the label tests below expect to be English.
StatsModel model(const std::vector<TimePoint>& history, TimePoint now = fixedNow)
{
    return StatsModel(berlinCalendar, history, now);
}

} // namespace

TEST(StatsModel, EmptyHistoryHasNoAverageAndCountsNothing)
{
    const auto stats = model({});
    // The missing average has to be an empty optional, because a text such as 00:00 would read as
    // a real time.
    EXPECT_FALSE(stats.averageWakeTime(true).has_value());
    EXPECT_EQ(stats.averagedWakeCount(), 0);
    EXPECT_EQ(stats.averageCaption(), "no wake-ups yet");
    for (const HistoryRange range : allHistoryRanges)
        EXPECT_EQ(stats.rangeCount(range, fixedNow), 0);
}

TEST(StatsModel, SeveralWakesOnOneDayCountOnceWithTheEarliest)
{
    // The earliest time sits in the middle of the list, so taking the first or the last entry
    // would fail. A mean over the three wakes would give 07:28 instead of 06:40.
    const auto stats = model({at(2026, 3, 16, 9, 0), at(2026, 3, 16, 6, 40), at(2026, 3, 16, 6, 45)});
    ASSERT_EQ(stats.wokeDays().size(), 1u);
    // A woke day is identified by its local midnight, while firstWakes() keeps the full time.
    EXPECT_EQ(*stats.wokeDays().begin(), at(2026, 3, 16));
    ASSERT_EQ(stats.firstWakes().size(), 1u);
    EXPECT_EQ(stats.firstWakes().front(), at(2026, 3, 16, 6, 40));
    EXPECT_EQ(stats.averageWakeTime(true), "06:40");
    EXPECT_EQ(stats.averagedWakeCount(), 1);
    EXPECT_EQ(stats.averageCaption(), "over your last wake-up");
}

TEST(StatsModel, AverageCoversTheLatestSixtyDaysOnly)
{
    // 15 old days at 05:00, then 60 days at 08:00: the old ones drop out.
    std::vector<TimePoint> history;
    // The days run from 1 December 2025 to 13 February 2026, over a month before fixedNow. The
    // limit of sixty therefore counts days with a wake-up, not calendar days back from now.
    // Averaging the whole 75 days would give 444 minutes, not 480.
    for (int day = 0; day < 75; ++day) {
        const TimePoint dayStart = *berlinCalendar.addingDays(at(2025, 12, 1), day);
        const auto parts = berlinCalendar.components(dayStart);
        history.push_back(at(parts.year, parts.month, parts.day, day < 15 ? 5 : 8, 0));
    }
    const auto stats = model(history);
    EXPECT_EQ(stats.averagedWakeCount(), 60);
    EXPECT_EQ(stats.averageCaption(), "over your last 60 wake-ups");
    EXPECT_EQ(stats.averageWakeMinute(), 480);
}

TEST(StatsModel, AverageDropsTheHalfMinute)
{
    // Minutes 419 and 420 have a mean of 419.5, which is cut to 419 and not rounded up to 07:00.
    const auto stats = model({at(2026, 3, 16, 6, 59), at(2026, 3, 17, 7, 0)});
    EXPECT_EQ(stats.averageWakeMinute(), 419);
    EXPECT_EQ(stats.averageWakeTime(true), "06:59");
    EXPECT_EQ(stats.averageWakeTime(false), "6:59 AM");
}

TEST(StatsModel, MinuteOfDayFormats)
{
    struct Case {
        int minute;
        bool use24;
        const char* text;
    };
    // The cases sit where the 12-hour clock is easy to get wrong: hour 0 shows as 12 AM, 725 is 12
    // * 60 + 5 and stays 12 PM, and 780 is the first minute shown as 1 PM. Only the 24-hour form
    // pads the hour with a zero.
    for (const Case& c :
         {Case{30, true, "00:30"}, Case{30, false, "12:30 AM"}, Case{725, false, "12:05 PM"}, Case{425, true, "07:05"},
          Case{425, false, "7:05 AM"}, Case{780, false, "1:00 PM"}, Case{1439, true, "23:59"}})
        EXPECT_EQ(StatsModel::formatMinuteOfDay(c.minute, c.use24), c.text) << c.minute << " " << c.use24;
}

TEST(StatsModel, WeeksWindowStartsOnTheMondayFourWeeksBack)
{
    // Wednesday -> the Monday 30 days earlier; Monday -> 28; Sunday -> 34.
    EXPECT_EQ(model({}).weeksStart(), at(2026, 2, 16));
    EXPECT_EQ(model({}, at(2026, 3, 16, 12)).weeksStart(), at(2026, 2, 16));
    EXPECT_EQ(model({}, at(2026, 3, 22, 23, 59)).weeksStart(), at(2026, 2, 16));

    // 15 February is the Sunday just before the window and 16 February its first day, so the count
    // of 1 shows that the start is included and nothing earlier is.
    const auto stats = model({at(2026, 2, 15, 7), at(2026, 2, 16, 7)});
    EXPECT_EQ(stats.rangeCount(HistoryRange::weeks, fixedNow), 1);
}

TEST(StatsModel, WeeksGridRunsMondayToSundayWithTheFutureEmpty)
{
    // The grid is 5 weeks of 7 days, so index i is 16 February plus i days. Index 30 is today, 18
    // March, which doesn't count as future; index 29 is the day with the wake-up.
    const auto days = model({at(2026, 3, 17, 7)}).weeksGrid();
    ASSERT_EQ(days.size(), 35u);
    EXPECT_EQ(days.front().dayStart, at(2026, 2, 16));
    EXPECT_EQ(days.back().dayStart, at(2026, 3, 22));
    // Thursday to Sunday of this week are still to come.
    for (std::size_t i = 0; i < days.size(); ++i)
        EXPECT_EQ(days[i].isFuture, i >= 31) << i;
    EXPECT_TRUE(days[30].isToday);
    EXPECT_EQ(days[30].dayOfMonth, 18);
    EXPECT_TRUE(days[29].woke);
    EXPECT_FALSE(days[28].woke);
}

TEST(StatsModel, LateAndEarlyWakesFallOnTheirOwnLocalDays)
{
    // Two minutes apart, yet on two Berlin days. In UTC they are 22:59 and 23:01 on 10 March, so
    // grouping by UTC day would merge them.
    const auto stats = model({at(2026, 3, 10, 23, 59), at(2026, 3, 11, 0, 1)});
    EXPECT_EQ(stats.wokeDays().size(), 2u);
    EXPECT_EQ(stats.rangeCount(HistoryRange::month, fixedNow), 2);
}

TEST(StatsModel, MonthAndYearCountTheShownPeriodUnderItsOwnName)
{
    const auto stats = model({at(2025, 12, 31, 7), at(2026, 2, 3, 7), at(2026, 2, 4, 7), at(2026, 3, 2, 7)});
    EXPECT_EQ(stats.rangeCount(HistoryRange::month, fixedNow), 1);
    EXPECT_EQ(stats.rangeLabel(HistoryRange::month, fixedNow), "This month");

    // The anchor becomes 18 February; the count covers its whole month, so the wakes on the 3rd
    // and 4th are both found.
    const TimePoint february = stats.stepped(HistoryRange::month, fixedNow, -1);
    EXPECT_EQ(stats.rangeCount(HistoryRange::month, february), 2);
    EXPECT_EQ(stats.rangeLabel(HistoryRange::month, february), "February 2026");

    EXPECT_EQ(stats.rangeCount(HistoryRange::year, fixedNow), 3);
    EXPECT_EQ(stats.rangeLabel(HistoryRange::year, fixedNow), "This year");
    const TimePoint lastYear = stats.stepped(HistoryRange::year, fixedNow, -1);
    EXPECT_EQ(stats.rangeCount(HistoryRange::year, lastYear), 1);
    EXPECT_EQ(stats.rangeLabel(HistoryRange::year, lastYear), "2025");
    // The weeks window ends with the current week whatever the anchor, so its label stays the same
    // a year back.
    EXPECT_EQ(stats.rangeLabel(HistoryRange::weeks, lastYear), "Last 5 weeks");
}

TEST(StatsModel, SteppingClampsTheDayAndStopsForwardAtNow)
{
    const auto stats = model({}, at(2026, 3, 31, 9));
    const TimePoint march31 = at(2026, 3, 31, 9);
    EXPECT_FALSE(stats.canStepForward(HistoryRange::month, march31));
    EXPECT_FALSE(stats.canStepForward(HistoryRange::year, march31));

    const TimePoint february = stats.stepped(HistoryRange::month, march31, -1);
    EXPECT_EQ(february, at(2026, 2, 28, 9));
    EXPECT_TRUE(stats.canStepForward(HistoryRange::month, february));
    // The clamped day is not remembered: 31 March goes back to 28 February, and forward again to
    // 28 March.
    EXPECT_EQ(stats.stepped(HistoryRange::month, february, 1), at(2026, 3, 28, 9));

    // Twelve steps back cross the year boundary.
    TimePoint anchor = march31;
    for (int i = 0; i < 12; ++i)
        anchor = stats.stepped(HistoryRange::month, anchor, -1);
    EXPECT_EQ(stats.monthTitle(anchor), "March 2025");
    EXPECT_TRUE(stats.canStepForward(HistoryRange::year, anchor));
    // The leap day is clamped in the same way when a year step lands in a year without one.
    EXPECT_EQ(stats.stepped(HistoryRange::year, at(2024, 2, 29, 9), 1), at(2025, 2, 28, 9));
}

TEST(StatsModel, MonthGridBlanksAndFutureDays)
{
    const auto stats = model({at(2026, 3, 17, 7)});
    // June 2026 begins on a Monday, March 2026 on a Sunday.
    EXPECT_EQ(stats.leadingBlanks(at(2026, 6, 10)), 0);
    const MonthGrid march = stats.monthGrid(fixedNow);
    // Weeks start on Monday, so a month that begins on a Sunday leaves six empty cells before day
    // 1. The days themselves count from 0, which makes days[16] the 17th.
    EXPECT_EQ(march.leadingBlanks, 6);
    ASSERT_EQ(march.days.size(), 31u);
    EXPECT_TRUE(march.days[16].woke);
    EXPECT_TRUE(march.days[17].isToday);
    EXPECT_FALSE(march.days[17].isFuture);
    EXPECT_TRUE(march.days[18].isFuture);
    EXPECT_TRUE(march.days[30].isFuture);
}

TEST(StatsModel, LeapFebruaryHasTwentyNineDaysInEveryView)
{
    const auto stats = model({at(2028, 2, 29, 7)}, at(2028, 3, 5, 9));
    const TimePoint february = at(2028, 2, 10);
    EXPECT_EQ(stats.monthGrid(february).days.size(), 29u);
    const auto rows = stats.yearRows(february);
    ASSERT_EQ(rows.size(), 12u);
    // A year row is as long as its month and isn't padded to 31, so woke[28] exists only in a leap
    // February.
    EXPECT_EQ(rows[1].woke.size(), 29u);
    EXPECT_TRUE(rows[1].woke[28]);
    EXPECT_EQ(rows[0].woke.size(), 31u);
    EXPECT_EQ(model({}).yearRows(fixedNow)[1].woke.size(), 28u);
}

TEST(StatsModel, DaysAcrossTheSummerTimeChangeAreLocalMidnights)
{
    // Berlin moves its clocks on 29 March 2026; every day still starts at 00:00.
    const auto days = model({}, at(2026, 4, 2, 9)).daysIn(2026, 3);
    ASSERT_EQ(days.size(), 31u);
    for (std::size_t i = 0; i < days.size(); ++i) {
        const auto parts = berlinCalendar.components(days[i]);
        EXPECT_EQ(parts.day, static_cast<int>(i) + 1);
        // 29 March has only 23 hours. Adding 24 hours per day would put the 30th and 31st at
        // 01:00, and this check would fail.
        EXPECT_EQ(parts.hour, 0);
    }
}

TEST(StatsModel, NamesComeFromTheNamesGiven)
{
    CalendarNames names = CalendarNames::english();
    // The name arrays count from 0, but monthAbbreviation() and monthName() take months from 1, so
    // index 1 here is month 2 below.
    names.months[1] = "Februar";
    names.shortMonths[1] = "Feb.";
    const StatsModel stats(berlinCalendar, {at(2026, 2, 4, 7)}, fixedNow, names);
    const TimePoint february = at(2026, 2, 10);
    EXPECT_EQ(stats.monthTitle(february), "Februar 2026");
    EXPECT_EQ(stats.rangeLabel(HistoryRange::month, february), "Februar 2026");
    EXPECT_EQ(stats.rangeLabel(HistoryRange::month, fixedNow), "This month");
    EXPECT_EQ(stats.monthAbbreviation(2), "Feb.");
    EXPECT_EQ(stats.weekdayLetter(1), "T") << "the weekday letters are fixed";
    // Out of range is clamped, never read past the names.
    EXPECT_EQ(stats.monthName(13), "December");
    // Weekdays count from 0 for Monday, so -1 is clamped to Monday and 7 to Sunday.
    EXPECT_EQ(stats.weekdayLetter(-1), "M");
    EXPECT_EQ(stats.weekdayLetter(7), "S");
}
