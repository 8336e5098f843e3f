/*
 * Pins the home screen's calculations to fixed numbers: hour ranges, text lines, panel and
 * companion sizes, week marks and gaze steps. The tests share no state; inputs are built in place,
 * often as a table walked row by row. Time reaches the rules as an hour, a time point or a
 * calendar argument, so results do not hang on the machine's clock. Where a size is clamped, rows
 * lie at and beyond the limits as well as between them.
 */
#include "core/companion/Duzav.h"
#include "core/home/Gaze.h"
#include "core/home/HomeRules.h"
#include "support/Alarms.h"
#include "support/Calendars.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quellora;
using namespace quellora::home;
using namespace quellora::testing;

namespace {

// Gives the fractional hour the rules compare: 21:30 becomes 21.5. Dividing by the integer 60
// would drop the minutes.
double at(int hour, int minute)
{
    return hour + minute / 60.0;
}

TEST(HomeRulesTest, NightAndDrowsyHoursMeetAtTheirBoundaries)
{
    struct Case {
        double hour;
        bool asleep;
        bool drowsy;
    };
    // Ranges include their start and exclude their end. Night runs from 21:30 over midnight to
    // just before 5:00; the drowsy hours are 20:30 to 21:30 and 5:00 to 6:00. At 21:30 itself
    // night has taken over.
    const Case cases[] = {
        {at(21, 29), false, true}, {at(21, 30), true, false}, {at(4, 59), true, false},
        {at(5, 0), false, true},   {at(6, 0), false, false},  {at(20, 30), false, true},
        {at(20, 29), false, false}, {at(0, 0), true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isNight(c.hour), c.asleep) << c.hour;
        EXPECT_EQ(isDrowsy(c.hour), c.drowsy) << c.hour;
    }
    EXPECT_EQ(companionMood(at(12, 0), true), HomeMood::happy);
    EXPECT_EQ(companionMood(at(12, 0), false), HomeMood::natural);
    EXPECT_EQ(companionMood(at(23, 0), true), HomeMood::asleep);
    EXPECT_TRUE(isDayTone(12.0));
    EXPECT_FALSE(isDayTone(23.0));
}

TEST(HomeRulesTest, AlarmLineJoinsLabelRepeatAndOtherAlarms)
{
    Alarm labelled = alarmAt(7, 0);
    labelled.label = "  Gym ";
    // The label goes in untrimmed: its own trailing space and the one before the dot make two.
    EXPECT_EQ(alarmLine(labelled, 1), "  Gym  \u00B7 Once");
    EXPECT_EQ(alarmLine(alarmAt(7, 0), 1), "Once");
    // The number counts the shown alarm too, so 3 gives "+2 more" and 1 leaves that part out.
    EXPECT_EQ(alarmLine(alarmAt(7, 0), 3), "Once \u00B7 +2 more");
    EXPECT_EQ(alarmLine(labelled, 2), "  Gym  \u00B7 Once \u00B7 +1 more");
}

TEST(HomeRulesTest, CountsDeleteMessageAndTitles)
{
    Alarm off = alarmAt(9, 0);
    off.isEnabled = false;
    EXPECT_EQ(alarmCounts({alarmAt(7, 0), off, alarmAt(8, 0)}), "2 active \u00B7 3 total");
    EXPECT_EQ(alarmCounts({}), "0 active \u00B7 0 total");

    Alarm alarm = alarmAt(7, 30);
    EXPECT_EQ(deleteMessage(alarm, true), "07:30 will be removed.");
    alarm.label = "Run";
    EXPECT_EQ(deleteMessage(alarm, true), "07:30 \u00B7 Run will be removed.");
    EXPECT_EQ(deleteMessage(alarm, false), "7:30 AM \u00B7 Run will be removed.");

    EXPECT_EQ(readinessTitle(std::nullopt), "Ready");
    EXPECT_EQ(readinessTitle(std::string("07:00")), "Ready for 07:00");

    const Calendar utcCalendar = Calendar::utc();
    const TimePoint evening = utc("2025-03-03T19:05:00Z");
    EXPECT_EQ(shortTime(evening, true, utcCalendar), "19:05");
    EXPECT_EQ(shortTime(evening, false, utcCalendar), "7:05 PM");
    // Hour 0 prints as 12 AM and hour 12 as 12 PM; a plain remainder by 12 would print 0 for both.
    EXPECT_EQ(shortTime(utc("2025-03-03T00:07:00Z"), false, utcCalendar), "12:07 AM");
    EXPECT_EQ(shortTime(utc("2025-03-03T12:00:00Z"), false, utcCalendar), "12:00 PM");
}

TEST(HomeRulesTest, PanelsAndBlocksFollowTheWindow)
{
    struct Case {
        double width, height, panelWidth, panelHeight, readinessWidth;
    };
    // The rows fit min(660, width - 64), min(430, height - 190) and min(460, width - 64). A 700 by
    // 600 window gives 636 and 410; at 724 by 620 both panel limits are just reached.
    const Case cases[] = {
        {1080, 700, 660, 430, 460},
        {700, 600, 636, 410, 460},
        {500, 400, 436, 210, 436},
        {724, 620, 660, 430, 460},
    };
    for (const auto& c : cases) {
        const auto size = alarmPanelSize(c.width, c.height);
        EXPECT_DOUBLE_EQ(size.width, c.panelWidth) << c.width;
        EXPECT_DOUBLE_EQ(size.maxHeight, c.panelHeight) << c.height;
        EXPECT_DOUBLE_EQ(readinessPanelWidth(c.width), c.readinessWidth) << c.width;
    }
    EXPECT_DOUBLE_EQ(bottomBlock(true), 130);
    EXPECT_DOUBLE_EQ(bottomBlock(false), 92);
    // The room is the height less the bottom block, but at least 200: 250 - 92 would be 158, so
    // the floor applies, while 700 - 130 gives 570.
    EXPECT_DOUBLE_EQ(throwRoomHeight(250, false), 200);
    EXPECT_DOUBLE_EQ(throwRoomHeight(700, true), 570);
}

TEST(HomeRulesTest, WeekStarsRunMondayToSundayWithTheirMarks)
{
    const Calendar calendar = berlin();
    // Thursday 5 June 2025, woken on Monday (twice) and Wednesday.
    const TimePoint thursday = local(calendar, 2025, 6, 5, 10);
    // 28 May is the Wednesday of the week before and must not earn a star here. The two Monday
    // wake-ups share a day, so `wokenDays` counts them once.
    const std::vector<TimePoint> history{local(calendar, 2025, 6, 2, 7), local(calendar, 2025, 6, 2, 8),
                                         local(calendar, 2025, 6, 4, 6, 30), local(calendar, 2025, 5, 28, 7)};
    const auto week = weekMarks(thursday, history, calendar);
    ASSERT_EQ(week.size(), 7U);
    const DayMark expected[] = {DayMark::star, DayMark::missed, DayMark::star, DayMark::today,
                                DayMark::coming, DayMark::coming, DayMark::coming};
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(week[i].mark, expected[i]) << i;
    EXPECT_EQ(week[0].day, local(calendar, 2025, 6, 2));
    EXPECT_EQ(wokenDays(week), 2);
    EXPECT_EQ(weekStarsAccessibility(2), "This week: 2 mornings. Open your stats");
    EXPECT_EQ(weekStarsAccessibility(1), "This week: 1 morning. Open your stats");
    EXPECT_EQ(weekStarsAccessibility(0), "This week: no mornings yet. Open your stats");

    // A wake-up today turns today's ring into a star.
    auto withToday = history;
    withToday.push_back(local(calendar, 2025, 6, 5, 6));
    EXPECT_EQ(weekMarks(thursday, withToday, calendar)[3].mark, DayMark::star);

    // On a Sunday the row starts six days earlier and ends today.
    const auto sunday = weekDates(local(calendar, 2025, 6, 8, 23, 30), calendar);
    ASSERT_EQ(sunday.size(), 7U);
    EXPECT_EQ(sunday.front(), local(calendar, 2025, 6, 2));
    EXPECT_EQ(sunday.back(), local(calendar, 2025, 6, 8));
    // On a Monday it starts that day.
    EXPECT_EQ(weekDates(local(calendar, 2025, 6, 9, 0, 5), calendar).front(), local(calendar, 2025, 6, 9));
}

TEST(HomeRulesTest, StatusLineByGarden)
{
    Garden garden;
    EXPECT_EQ(statusLine(garden).text, "It grows every morning you get up.");
    EXPECT_EQ(stageLine(garden.stage()), "Stage 1 of 8");

    // A streak of zero means wilted once there have been wake-ups; with none, as above, the text
    // for a new garden appears instead.
    garden.totalWakeUps = 40;
    garden.currentStreak = 0;
    garden.growthPoints = 600;
    EXPECT_EQ(statusLine(garden).kind, StatusLine::Kind::wilted);
    EXPECT_EQ(statusLine(garden).text, "Wake up tomorrow to bring it back.");

    garden.currentStreak = 4;
    garden.growthPoints = 15;
    auto line = statusLine(garden);
    EXPECT_EQ(line.text, "4-day streak");
    EXPECT_EQ(line.progress, "1 sunrise to its next form");
    // 15 and 29 points both read one sunrise, so a step already begun still counts as a whole one.
    garden.growthPoints = 29;
    EXPECT_EQ(statusLine(garden).progress, "1 sunrise to its next form");
    garden.growthPoints = 0;
    EXPECT_EQ(statusLine(garden).progress, "2 sunrises to its next form");
    garden.growthPoints = 2000;
    EXPECT_EQ(statusLine(garden).progress, "");
}

TEST(HomeRulesTest, TemperatureRoundsHalvesAwayFromZero)
{
    EXPECT_EQ(roundedTemperature(21.5, false), 22);
    // The telling case: rounding to even, or adding 0.5 and taking the floor, would give 0 here.
    EXPECT_EQ(roundedTemperature(-0.5, false), -1);
    EXPECT_EQ(roundedTemperature(20.0, true), 68);
}

TEST(HomeRulesTest, WiltEpisodeKey)
{
    const Calendar calendar = berlin();
    Garden garden;
    EXPECT_FALSE(wiltEpisodeKey(garden, calendar));
    garden.totalWakeUps = 3;
    // A key exists while the streak is zero after at least one wake-up. It comes from the last
    // wake-up day, so it stays the same through one dry spell; "never" is used when no date is
    // stored.
    EXPECT_EQ(wiltEpisodeKey(garden, calendar), "never");
    garden.lastWakeDate = local(calendar, 2025, 6, 2, 7);
    EXPECT_EQ(wiltEpisodeKey(garden, calendar), "2025-06-02");
    garden.currentStreak = 1;
    EXPECT_FALSE(wiltEpisodeKey(garden, calendar));
}

} // namespace

namespace {

TEST(HomeRulesTest, CompanionBaseFollowsTheWindowHeight)
{
    EXPECT_DOUBLE_EQ(companionBase(500), 380);
    // Between its limits the base follows (height - 300) / 0.72: 380 at 573.6, 500 at 660 and 620
    // at 746.4.
    EXPECT_NEAR(companionBase(573.6), 380, 1e-9);
    EXPECT_NEAR(companionBase(746.4), 620, 1e-9);
    EXPECT_DOUBLE_EQ(companionBase(1000), 620);
    EXPECT_NEAR(companionBase(660), 500, 1e-9);
}

TEST(HomeRulesTest, CompanionSizeFollowsTheStageFormAndTheWindowHeight)
{
    struct Case {
        int stage;
        double height;
        double body;
        double canvas;
    };
    // The body is the base times a share that depends on the stage, such as 500 * 0.1225 = 61.25
    // at stage 3. The canvas is the body's diameter times the form's reach, divided by 0.95: 38 *
    // 2 * 2.2 / 0.95 = 176.
    for (const Case c : {
             Case{0, 500, 38, 38 * 2 * 2.2 / 0.95},       // smallest base, seed form
             Case{0, 573.6, 38, 38 * 2 * 2.2 / 0.95},     // still the smallest
             Case{3, 660, 61.25, 61.25 * 2 * 2.2 / 0.95}, // base 500
             Case{4, 1080, 80.6, 80.6 * 2 * 2.8 / 0.95},  // largest base, wider reach
             Case{7, 800, 99.2, 99.2 * 2 * 3.1 / 0.95},   // the last form's own reach
             Case{7, 746.4, 99.2, 99.2 * 2 * 3.1 / 0.95}, // already the largest
             Case{-3, 1000, 62, 62 * 2 * 2.2 / 0.95},     // below the forms: the seed
             Case{12, 1000, 99.2, 99.2 * 2 * 3.1 / 0.95}, // beyond them: the last
         }) {
        const CompanionSize size = companionSize(c.stage, c.height);
        EXPECT_NEAR(size.body, c.body, 1e-9) << c.stage << " at " << c.height;
        EXPECT_NEAR(size.canvas, c.canvas, 1e-9) << c.stage << " at " << c.height;
        EXPECT_NEAR(size.hitWidth(), 4.6 * c.body, 1e-9);
        EXPECT_NEAR(size.hitHeight(), 4 * c.body, 1e-9);
        EXPECT_NEAR(size.hitDiameter(), 4 * c.body, 1e-9);
        // A drawing that fills the canvas has exactly that body radius.
        Duzav drawn;
        // The stage goes in unclamped, so for -3 and 12 `bodyRadius` must settle on the same end
        // form as `companionSize`, or the drawing and its hit area would disagree.
        drawn.stage = c.stage;
        drawn.fills = true;
        EXPECT_NEAR(drawn.bodyRadius(size.canvas, size.canvas), c.body, 1e-9) << c.stage;
    }
}

} // namespace

namespace {

TEST(HomeRulesTest, GazeTurnsHalfwayAt240PointsAndSettlesInSteps)
{
    // An offset about 0.71 long gives no turn at all. Farther out the length follows d / (d +
    // 240): 240 gives 1/2, 480 gives 2/3, and 1 is approached but not reached.
    EXPECT_EQ(gazeTarget({0.5, 0.5}), (GazeVector{}));
    const auto half = gazeTarget({240, 0});
    EXPECT_DOUBLE_EQ(half.x, 0.5);
    EXPECT_DOUBLE_EQ(half.y, 0.0);
    const auto down = gazeTarget({0, -480});
    EXPECT_NEAR(down.y, -2.0 / 3.0, 1e-12);
    const auto far = gazeTarget({1e6, 1e6});
    EXPECT_LT(std::hypot(far.x, far.y), 1.0);
    // A step closes 16% of the distance still left: 0.16 first, then 0.16 + 0.84 * 0.16 = 0.2944,
    // so the movement slows near its target.
    auto current = gazeStep({}, {1, 0});
    EXPECT_DOUBLE_EQ(current.x, 0.16);
    current = gazeStep(current, {1, 0});
    EXPECT_NEAR(current.x, 0.16 + 0.84 * 0.16, 1e-12);
}

} // namespace
