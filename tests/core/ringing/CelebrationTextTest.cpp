// The good-morning screen's words, its weather summary and the reveal's pace.
#include "core/ringing/CelebrationText.h"
#include "core/weather/HourLabel.h"
#include "core/weather/WeatherInfo.h"

#include <gtest/gtest.h>

#include <limits>

namespace quellora::testing {
namespace {

// The stage number is clamped at both ends: -1 gives the lowest name, and 7 and 12 both give the
// highest. The streak count is printed as it stands, with "day" kept singular for 12 as for 1, and
// the largest int comes out in full.
TEST(CelebrationText, EvolutionAndStreakLines)
{
    EXPECT_EQ(CelebrationText::evolvedLine(3), "Evolved into Orbit!");
    EXPECT_EQ(CelebrationText::evolvedLine(7), "Evolved into Legendary!");
    EXPECT_EQ(CelebrationText::evolvedLine(12), "Evolved into Legendary!");
    EXPECT_EQ(CelebrationText::evolvedLine(-1), "Evolved into Seed!");
    EXPECT_EQ(CelebrationText::streakLine(1), "1-day streak");
    EXPECT_EQ(CelebrationText::streakLine(12), "12-day streak");
    EXPECT_EQ(CelebrationText::streakLine(std::numeric_limits<int>::max()), "2147483647-day streak");
}

TEST(CelebrationText, WeatherSummaryRoundsHalvesAwayFromZero)
{
    struct Case {
        double tempC;
        std::int64_t code;
        bool fahrenheit;
        const char* text;
    };
    // The -0.5 row is the one that fixes the rounding rule, since rounding halves to even would
    // give 0 there but still 22 for 21.5. At -0.4 the result must be a plain "0", without the
    // minus sign that a rounded negative double keeps. The Fahrenheit row computes 20 * 9 / 5 + 32
    // = 68.
    const Case cases[] = {
        {21.5, 2, false, "22\u00B0  \u00B7  Partly cloudy"},
        {-0.5, 71, false, "-1\u00B0  \u00B7  Snow"},
        {20, 0, true, "68\u00B0  \u00B7  Clear sky"},
        {-0.4, 4, false, "0\u00B0  \u00B7  Clear"},
    };
    for (const auto& c : cases) {
        WeatherInfo weather;
        weather.tempC = c.tempC;
        weather.code = c.code;
        EXPECT_EQ(CelebrationText::weatherLine(weather, c.fahrenheit), c.text);
    }
}

TEST(CelebrationText, HourLabelsFollowTheClockSetting)
{
    struct Case {
        int hour;
        bool use24Hour;
        const char* text;
    };
    // Hours 0 and 12 are the special cases of the 12-hour clock: 0 becomes 12 AM and 12 becomes a
    // word, while later hours lose twelve, as 13 - 12 = 1 PM. The 24-hour form pads to two digits.
    const Case cases[] = {
        {0, false, "12 AM"}, {7, false, "7 AM"}, {12, false, "Noon"}, {13, false, "1 PM"},
        {17, false, "5 PM"}, {23, false, "11 PM"}, {0, true, "00:00"}, {7, true, "07:00"}, {13, true, "13:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hourLabel(c.hour, c.use24Hour), c.text) << c.hour;
}

TEST(CelebrationReveal, ContentFadesInAndBarFillsAfterAPause)
{
    EXPECT_DOUBLE_EQ(CelebrationReveal::content(0), 0);
    EXPECT_GT(CelebrationReveal::content(0.25), 0.5); // ease-out: most of the way by half time
    EXPECT_DOUBLE_EQ(CelebrationReveal::content(0.5), 1);
    EXPECT_DOUBLE_EQ(CelebrationReveal::content(3), 1);

    EXPECT_DOUBLE_EQ(CelebrationReveal::bar(0.3, 0.6), 0);
    // The bar runs from 0.3 to 1.3, so 0.8 is its half time. A linear fill would stand at exactly
    // 0.3, half of the 0.6 target; being above that shows the ease-out.
    EXPECT_GT(CelebrationReveal::bar(0.8, 0.6), 0.3);
    EXPECT_LT(CelebrationReveal::bar(0.8, 0.6), 0.6);
    EXPECT_DOUBLE_EQ(CelebrationReveal::bar(1.3, 0.6), 0.6);
    EXPECT_DOUBLE_EQ(CelebrationReveal::bar(5, 1.7), 1);
    // NaN passes through an ordinary clamp because its comparisons are false, so it needs its own
    // path to an empty bar.
    EXPECT_DOUBLE_EQ(CelebrationReveal::bar(5, std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_TRUE(CelebrationReveal::running(1.29));
    // The end is exclusive: the reveal stops running at the moment the bar reaches its target.
    EXPECT_FALSE(CelebrationReveal::running(1.3));
}

} // namespace
} // namespace quellora::testing
