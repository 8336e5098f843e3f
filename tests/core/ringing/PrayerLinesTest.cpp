// The prayer lines: the collection's rules, the exact pick for fixed seeds and
// days, and which line shows how strongly during a prayer.
#include "core/ringing/PrayerLines.h"
#include "support/Calendars.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quellora::testing {
namespace {

TEST(PrayerLines, CollectionKeepsItsRules)
{
    const auto& all = PrayerLines::all();
    // The size is asserted first because the indexing below depends on it. It is also the modulus
    // of the day index, so adding or removing a line shifts which line belongs to which day and
    // breaks the exact picks further down.
    ASSERT_EQ(all.size(), 120u);
    EXPECT_EQ(all[0], "Lord, I trust you with this day.");
    EXPECT_EQ(all[1], "Guide my steps today.");
    EXPECT_EQ(all[2], "I want to begin this morning in peace.");
    // The set compares the characters behind the views, not their addresses, so a repeated text
    // would shrink it.
    std::set<std::string_view> distinct(all.begin(), all.end());
    EXPECT_EQ(distinct.size(), all.size());
    for (const auto line : all) {
        EXPECT_GE(line.size(), 19u) << line;
        EXPECT_LE(line.size(), 41u) << line;
        EXPECT_EQ(line.back(), '.') << line;
        for (const char c : line) {
            const auto byte = static_cast<unsigned char>(c);
            EXPECT_TRUE(byte >= 0x20 && byte < 0x7f) << line; // ASCII: no long or middle dashes, no curly quotes
        }
    }
}

TEST(PrayerLines, PickIsExactForFixedSeeds)
{
    struct Case {
        std::size_t day;
        std::uint64_t seed;
        std::array<std::size_t, 3> expected;
    };
    // The first pick is the day modulo 120; the seed decides the others. Days 0 and 46 share 52 as
    // second pick for seed 0 but differ in the third, 5 against 4, so the third depends on the day
    // too. These values fix the generator itself: a standard library distribution would not do,
    // because its results may differ between implementations.
    const Case cases[] = {
        {0, 0, {0, 52, 5}},
        {0, 1, {0, 89, 116}},
        {46, 0, {46, 52, 4}},
        {119, 12345, {119, 24, 15}},
        {7, 18446744073709551615ull, {7, 109, 27}}, // the state wraps
        {46, 850694400, {46, 109, 85}},
        {120, 0, {0, 52, 5}}, // the day index wraps
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrayerLines::pick(c.day, c.seed), c.expected) << c.day << " / " << c.seed;
}

TEST(PrayerLines, ThreeDifferentLinesForEveryDayAndManySeeds)
{
    for (std::size_t day = 0; day < 120; ++day)
        for (std::uint64_t seed = 0; seed < 40; ++seed) {
            // Multiplying spreads the seeds out and adding the day gives each day its own set,
            // from 0 up to 39 * 7919 + 119 = 308960.
            const auto [a, b, c] = PrayerLines::pick(day, seed * 7919 + day);
            ASSERT_EQ(a, day);
            // Asserting stops at the first bad pair instead of reporting up to 4800 of them.
            ASSERT_TRUE(a != b && b != c && a != c) << day << " / " << seed;
            ASSERT_LT(b, 120u);
            ASSERT_LT(c, 120u);
        }
}

TEST(PrayerLines, DayCountsCalendarDaysAndSeedCountsSecondsSince2001)
{
    const auto berlinCalendar = berlin();
    // 2026-03-05 is day 739,680 of the era: a multiple of 120.
    EXPECT_EQ(PrayerLines::dayIndex(local(berlinCalendar, 2026, 3, 5, 0, 0, 1), berlinCalendar), 0u);
    EXPECT_EQ(PrayerLines::dayIndex(local(berlinCalendar, 2026, 3, 5, 23, 59, 59), berlinCalendar), 0u);
    // One second before midnight still belongs to day 739,679, whose remainder is 119; the index
    // then wraps to 0.
    EXPECT_EQ(PrayerLines::dayIndex(local(berlinCalendar, 2026, 3, 4, 23, 59, 59), berlinCalendar), 119u);
    EXPECT_EQ(PrayerLines::dayIndex(local(berlinCalendar, 2026, 3, 6, 6, 0), berlinCalendar), 1u);
    // The day is the calendar's: 23:30 UTC is already the next day in Berlin.
    EXPECT_EQ(PrayerLines::dayIndex(utc("2026-03-04T23:30:00Z"), berlinCalendar), 0u);
    EXPECT_EQ(PrayerLines::dayIndex(utc("2026-03-04T23:30:00Z"), Calendar::utc()), 119u);

    EXPECT_EQ(PrayerLines::seed(utc("2001-01-01T00:00:00Z")), 0u);
    EXPECT_EQ(PrayerLines::seed(utc("2001-01-01T00:00:01Z")), 1u);
    // Fractions of a second are dropped, not rounded, so 1.999 seconds still give seed 1.
    EXPECT_EQ(PrayerLines::seed(utc("2001-01-01T00:00:01Z") + Millis(999)), 1u);
    // Moments before 2001 give 0. A negative count turned into an unsigned seed would otherwise
    // become a huge number.
    EXPECT_EQ(PrayerLines::seed(utc("1999-06-01T00:00:00Z")), 0u);
    EXPECT_EQ(PrayerLines::seed(TimePoint::min()), 0u);
    EXPECT_EQ(PrayerLines::seed(utc("2027-12-16T06:00:00Z")), 850629600u);
}

TEST(PrayerLines, LinesOfOnePrayerAreStableAndShareTheDaysFirstLine)
{
    const auto calendar = berlin();
    const auto morning = local(calendar, 2026, 3, 5, 6, 30);
    const auto lines = PrayerLines::lines(morning, morning, calendar);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines, PrayerLines::lines(morning, morning, calendar));
    EXPECT_EQ(lines[0], "Lord, I trust you with this day.");

    const auto evening = local(calendar, 2026, 3, 5, 21, 0, 7);
    // The evening has another seed but the same calendar day, and the first line depends on the
    // day alone.
    EXPECT_EQ(PrayerLines::lines(evening, evening, calendar)[0], lines[0]);
    const auto nextDay = local(calendar, 2026, 3, 6, 6, 30);
    EXPECT_EQ(PrayerLines::lines(nextDay, nextDay, calendar)[0], "Guide my steps today.");
    const auto dayBefore = local(calendar, 2026, 3, 4, 6, 30);
    EXPECT_EQ(PrayerLines::lines(dayBefore, dayBefore, calendar)[0], PrayerLines::all()[119]);
}

TEST(PrayerLines, LineShowsInItsSlotWithThreeSecondFades)
{
    const std::vector<std::string> three = {"one.", "two.", "three."};
    struct Case {
        double at;
        double total;
        std::string text;
        double opacity;
    };
    // Each line owns a third of the total and is visible for 80 % of that slot, at most 42
    // seconds. Opacity is the smaller of time since the slot began and time left in the window,
    // over 3 and limited to 0...1: at 14.5 of 60 the window ends at 16, so 1.5 / 3 = 0.5. After
    // the window the text stays but is fully transparent. Times outside the prayer keep the first
    // or last line at opacity 0.
    const Case cases[] = {
        // 300 s: slots of 100 s, each line shown 42 s.
        {0, 300, "one.", 0},
        {1.5, 300, "one.", 0.5},
        {3, 300, "one.", 1},
        {39, 300, "one.", 1},
        {40.5, 300, "one.", 0.5},
        {42, 300, "one.", 0},
        {99.9, 300, "one.", 0},
        {120, 300, "two.", 1},
        {220, 300, "three.", 1},
        {290, 300, "three.", 0},
        {300, 300, "three.", 0},
        {1e9, 300, "three.", 0},
        {-5, 300, "one.", 0},
        // 60 s: 16 s of each 20 s slot.
        {14.5, 60, "one.", 0.5},
        {16, 60, "one.", 0},
        {21.5, 60, "two.", 0.5},
        // 100 s: slots of 33.3 s, windows of 26.7 s.
        {26.0, 100, "one.", (100.0 / 3 * 0.8 - 26.0) / 3},
        {27.0, 100, "one.", 0},
        // 600 s: 42 s of each 200 s slot.
        {41, 600, "one.", 1.0 / 3},
        {200 + 43, 600, "two.", 0},
    };
    for (const auto& c : cases) {
        const auto shown = PrayerLines::line(c.at, c.total, three);
        EXPECT_EQ(shown.text, c.text) << c.at << " of " << c.total;
        EXPECT_NEAR(shown.opacity, c.opacity, 1e-9) << c.at << " of " << c.total;
    }
}

// Without lines there is nothing to index, and without a positive length there are no slots to
// divide the time into. Both cases return empty text at opacity 0 before any such step.
TEST(PrayerLines, NothingToShowWithoutLinesOrLength)
{
    const std::vector<std::string> three = {"one.", "two.", "three."};
    EXPECT_EQ(PrayerLines::line(10, 300, {}), (PrayerLines::Shown{"", 0}));
    EXPECT_EQ(PrayerLines::line(10, 0, three), (PrayerLines::Shown{"", 0}));
    EXPECT_EQ(PrayerLines::line(10, -60, three), (PrayerLines::Shown{"", 0}));
}

} // namespace
} // namespace quellora::testing
