/*
 * Exercises the rules by which wakes and missed days change a garden, and how that state is
 * written to and read from JSON. recordWake adds growth and moves the streak, while decayIfNeeded
 * applies the cost of wake days that went by without a wake; both accept a predicate that says
 * which days count. They share lastWakeDate and growthAtLastWake, so the order of the calls
 * decides the outcome. Apart from the day key test, moments are built in UTC, which keeps results
 * independent of the machine's zone.
 */
#include "core/json/JsonReader.h"
#include "core/model/Garden.h"
#include "core/model/Weekday.h"
#include "support/Calendars.h"

#include <gtest/gtest.h>

using namespace quellora;
using namespace quellora::testing;
using quellora::json::Json;

namespace {

const Calendar cal = Calendar::utc();

// 2025-06-02 is a Monday.
TimePoint june(int day, int hour = 7, int minute = 0)
{
    return local(cal, 2025, 6, day, hour, minute);
}

WakeDayPredicate workdays()
{
    // The lookup result is tested before it is dereferenced, so a number that maps to no weekday
    // is not a wake day.
    return [](TimePoint day) {
        const auto weekday = weekdayFromNumber(cal.weekday(day));
        return weekday && workWeekdays().count(*weekday) != 0;
    };
}

WakeDayPredicate everyDayBut(std::string key)
{
    // The key is captured by value, so the predicate owns its text and can outlive this call.
    return [key](TimePoint day) { return Garden::dayKey(day, cal) != key; };
}

} // namespace

TEST(Garden, FirstWakeAndSameDayWake)
{
    Garden garden;
    garden.recordWake(0, cal, june(2));
    EXPECT_EQ(garden.currentStreak, 1);
    EXPECT_EQ(garden.longestStreak, 1);
    EXPECT_EQ(garden.totalWakeUps, 1);
    // 0 points given, 1 for a streak of one and a flat 10 make 11.
    EXPECT_EQ(garden.growthPoints, 11);
    EXPECT_EQ(garden.growthAtLastWake, 11);
    EXPECT_EQ(garden.wilt, 0);
    EXPECT_EQ(garden.lastWakeDate, june(2));

    // A second wake on the same day adds only its own points, 11 + 50 = 61, without streak bonus
    // or flat 10.
    garden.recordWake(50, cal, june(2, 9));
    EXPECT_EQ(garden.growthPoints, 61);
    EXPECT_EQ(garden.growthAtLastWake, 61);
    EXPECT_EQ(garden.currentStreak, 1);
    EXPECT_EQ(garden.totalWakeUps, 1);
    EXPECT_EQ(garden.lastWakeDate, june(2)); // the day's first wake stays

    garden.recordWake(0, cal, june(3));
    EXPECT_EQ(garden.currentStreak, 2);
    EXPECT_EQ(garden.growthPoints, 61 + 12);
}

TEST(Garden, StreakBonusIsCapped)
{
    Garden garden;
    std::int64_t before = 0;
    for (int day = 1; day <= 12; ++day) {
        before = garden.growthPoints;
        garden.recordWake(3, cal, june(day));
        // The streak part stops at 10: wake 9 earns 3 + 9 + 10 = 22, and wakes 10, 11 and 12 earn
        // 23 each, while the streak itself goes on counting.
        const std::int64_t expected = 3 + std::min(day, 10) + 10;
        EXPECT_EQ(garden.growthPoints - before, expected) << "wake " << day;
    }
    EXPECT_EQ(garden.currentStreak, 12);
    EXPECT_EQ(garden.longestStreak, 12);
}

TEST(Garden, MissedWakeDaysBreakTheStreak)
{
    // One day between two wakes, every day a wake day.
    Garden garden;
    garden.recordWake(0, cal, june(2));
    garden.recordWake(0, cal, june(4));
    EXPECT_EQ(garden.currentStreak, 1);
    EXPECT_EQ(garden.wilt, 1);
    EXPECT_EQ(garden.longestStreak, 1);

    // Friday to Monday on a Monday-to-Friday schedule keeps the streak.
    Garden weekly;
    weekly.recordWake(0, cal, june(6), workdays());
    weekly.recordWake(0, cal, june(9), workdays());
    EXPECT_EQ(weekly.currentStreak, 2);

    // An excused Wednesday neither breaks nor adds; an unexcused one breaks.
    Garden excused;
    excused.recordWake(0, cal, june(3), everyDayBut("2025-06-04"));
    excused.recordWake(0, cal, june(5), everyDayBut("2025-06-04"));
    EXPECT_EQ(excused.currentStreak, 2);
    EXPECT_EQ(excused.totalWakeUps, 2);
    Garden missed;
    // Wednesday 4 June is a wake day under this predicate, so the same two wakes no longer join
    // into one streak.
    missed.recordWake(0, cal, june(3), workdays());
    missed.recordWake(0, cal, june(5), workdays());
    EXPECT_EQ(missed.currentStreak, 1);
}

TEST(Garden, DecayWiltsAndTheNextWakesRecover)
{
    Garden garden;
    garden.recordWake(0, cal, june(2));
    garden.recordWake(0, cal, june(3));
    const auto growth = garden.growthPoints;
    garden.decayIfNeeded(cal, june(5, 12), {}); // 4 June missed
    EXPECT_EQ(garden.currentStreak, 0);
    EXPECT_EQ(garden.wilt, 1);
    EXPECT_EQ(garden.growthPoints, growth);
    garden.recordWake(0, cal, june(5));
    EXPECT_EQ(garden.currentStreak, 1);
    // Decay left lastWakeDate at 3 June, so this wake finds the same gap again and raises wilt
    // from 1 to 2. The next wake, with no gap before it, takes one level off.
    EXPECT_EQ(garden.wilt, 2);
    garden.recordWake(0, cal, june(6));
    EXPECT_EQ(garden.wilt, 1);
    EXPECT_EQ(garden.currentStreak, 2);
}

TEST(Garden, DecayTakesStagesBack)
{
    struct Case {
        int missedDays;
        std::optional<std::int64_t> growthAtLastWake;
        std::int64_t growth;
        std::int64_t expectedGrowth;
        std::int64_t expectedWilt;
    };
    // Wilt stops at 3. Three missed days cost one stage and five cost two: 450 is Bloom, which
    // falls to 200, where Orbit starts, then to 90, where Halo starts. Growth drops to the start
    // of the lower stage, not by a fixed amount.
    const Case cases[] = {
        {1, 450, 450, 450, 1},
        {2, 450, 450, 450, 2},
        {3, 450, 450, 200, 3}, // Bloom -> Orbit
        {4, 450, 450, 200, 3},
        {5, 450, 450, 90, 3},  // two stages
        {20, 450, 450, 0, 3},
        {3, 450, 150, 150, 3}, // already below the target: never raised
        // Without a reference the growth itself counts, and is kept as the reference.
        {3, std::nullopt, 800, 400, 3},
        {3, 2000, 2500, 1200, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missedDays);
        Garden garden;
        garden.lastWakeDate = june(1);
        garden.currentStreak = 5;
        garden.growthPoints = c.growth;
        garden.growthAtLastWake = c.growthAtLastWake;
        // One day more than missedDays leaves exactly that many days between: for 3, the wake is
        // on 1 June, the check on 5 June, and 2, 3 and 4 June are missed.
        garden.decayIfNeeded(cal, *cal.addingDays(june(1), c.missedDays + 1), {});
        EXPECT_EQ(garden.growthPoints, c.expectedGrowth);
        EXPECT_EQ(garden.wilt, c.expectedWilt);
        EXPECT_EQ(garden.currentStreak, 0);
        EXPECT_EQ(garden.lastWakeDate, june(1));
        EXPECT_EQ(garden.growthAtLastWake, c.growthAtLastWake.value_or(c.growth));
        // Applying it again at the same moment changes nothing.
        const auto once = garden;
        // The target stage is worked out from growthAtLastWake, which decay does not lower, so a
        // second pass reaches the same target instead of taking further stages.
        garden.decayIfNeeded(cal, *cal.addingDays(june(1), c.missedDays + 1), {});
        EXPECT_EQ(garden, once);
    }
}

TEST(Garden, DecayNeedsAWakeAndAMissedDay)
{
    Garden fresh;
    fresh.decayIfNeeded(cal, june(20), {});
    EXPECT_EQ(fresh, Garden());
    Garden weekly;
    weekly.recordWake(0, cal, june(6), workdays());
    const auto before = weekly;
    weekly.decayIfNeeded(cal, june(9, 6), workdays()); // only a weekend passed
    EXPECT_EQ(weekly, before);
}

TEST(Garden, CountsAtMostFourHundredDays)
{
    int asked = 0;
    const WakeDayPredicate counting = [&](TimePoint) {
        ++asked;
        return false;
    };
    Garden garden;
    garden.lastWakeDate = june(1);
    garden.decayIfNeeded(cal, *cal.addingDays(june(1), 1000), counting);
    // The predicate is asked once for each day looked at. 999 days lie between the wake and the
    // check, but the search ends after 400, which bounds the work after a long absence.
    EXPECT_EQ(asked, 400);
    // With day 401 the only wake day, nothing counts as missed.
    const auto day401 = *cal.addingDays(cal.startOfDay(june(1)), 401);
    garden.decayIfNeeded(cal, *cal.addingDays(june(1), 1000), [&](TimePoint day) { return day == day401; });
    EXPECT_EQ(garden.wilt, 0);
}

TEST(Garden, StagesAndProgress)
{
    const std::pair<std::int64_t, const char*> names[] = {{-5, "Seed"}, {29, "Seed"}, {30, "Spark"},
        {90, "Halo"}, {200, "Orbit"}, {400, "Bloom"}, {750, "Corona"}, {1999, "Ancient"}, {2000, "Legendary"}};
    for (const auto& [growth, name] : names) {
        Garden garden;
        garden.growthPoints = growth;
        EXPECT_EQ(garden.stageName(), name) << growth;
    }
    // The fraction is the way through the current stage: 60 is halfway from 30 to 90. The sunrise
    // counts fit the points left divided by 15, rounded up: 1200 to 2000 is 800, or 53.3, so 54.
    // Below zero the fraction stays at 0 but the whole distance counts: -10 to 30 is 40 points, so
    // 3.
    const std::tuple<std::int64_t, double, std::int64_t> progress[] = {
        {0, 0.0, 2}, {15, 0.5, 1}, {29, 29.0 / 30, 1}, {30, 0.0, 4}, {60, 0.5, 2}, {1200, 0.0, 54},
        {2000, 1.0, 0}, {5000, 1.0, 0}, {-10, 0.0, 3}};
    for (const auto& [growth, fraction, sunrises] : progress) {
        Garden garden;
        garden.growthPoints = growth;
        EXPECT_DOUBLE_EQ(garden.progressToNextStage(), fraction) << growth;
        EXPECT_EQ(garden.sunrisesToNextStage(), sunrises) << growth;
    }
}

TEST(Garden, ExcusedDays)
{
    Garden garden;
    // Removing a day when no list exists does not create one, whereas removing the last entry, as
    // in the final case below, leaves an empty list.
    garden.unexcuse(june(2), cal);
    EXPECT_FALSE(garden.excusedDays.has_value());
    garden.excuse(june(2), cal);
    garden.excuse(june(2, 22), cal);
    EXPECT_EQ(garden.excusedDays, std::vector<std::string>{"2025-06-02"});
    // With 2 June this makes 91 different days, one over the limit of 90, so the oldest key is
    // dropped and 3 June comes first.
    for (int i = 1; i <= 90; ++i)
        garden.excuse(*cal.addingDays(june(2), i), cal);
    ASSERT_EQ(garden.excusedDays->size(), 90u);
    EXPECT_EQ(garden.excusedDays->front(), "2025-06-03");
    garden.unexcuse(june(3), cal);
    EXPECT_EQ(garden.excusedDays->size(), 89u);
    Garden single;
    single.excuse(june(2), cal);
    single.unexcuse(june(2), cal);
    ASSERT_TRUE(single.excusedDays.has_value());
    EXPECT_TRUE(single.excusedDays->empty());
}

TEST(Garden, DayKeyUsesTheCalendarsZone)
{
    // New York had moved to summer time that morning, so 23:30 is at UTC-4 and equals 03:30 UTC
    // the next day.
    const auto ny = newYork();
    const auto moment = local(ny, 2025, 3, 9, 23, 30); // already 10 March in UTC
    EXPECT_EQ(Garden::dayKey(moment, ny), "2025-03-09");
    EXPECT_EQ(Garden::dayKey(moment, Calendar::utc()), "2025-03-10");
}

TEST(GardenJson, DefaultsOptionalsAndFailures)
{
    EXPECT_EQ(toJson(Garden()),
        Json::parse(R"({"growthPoints":0,"currentStreak":0,"longestStreak":0,"totalWakeUps":0,"wilt":0})"));
    Garden garden;
    garden.recordWake(4, cal, june(2));
    garden.excuse(june(9), cal);
    Garden back;
    ASSERT_TRUE(decode(Json::parse(toJson(garden).dump()), back, "garden").ok());
    EXPECT_EQ(back, garden);

    // One fault each: wilt missing, a fraction in an integer field, text that is no date, and a
    // number in a list of strings.
    for (const char* bad : {
             R"({"growthPoints":0,"currentStreak":0,"longestStreak":0,"totalWakeUps":0})",
             R"({"growthPoints":0.5,"currentStreak":0,"longestStreak":0,"totalWakeUps":0,"wilt":0})",
             R"({"growthPoints":0,"currentStreak":0,"longestStreak":0,"totalWakeUps":0,"wilt":0,"lastWakeDate":"yesterday"})",
             R"({"growthPoints":0,"currentStreak":0,"longestStreak":0,"totalWakeUps":0,"wilt":0,"excusedDays":[1]})",
         }) {
        Garden out;
        EXPECT_FALSE(decode(Json::parse(bad), out, "garden").ok()) << bad;
    }
}
