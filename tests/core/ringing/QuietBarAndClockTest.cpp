/*
 * Checks the numbers behind three parts of the ringing screen: how much of a quiet hold is left,
 * how large the video stage is, and how a moment reads as clock text. Time and zone are passed in
 * as arguments, so the expected values don't depend on the machine's clock. Both numeric helpers
 * are also fed NaN and must still answer with a drawable value.
 */
#include "core/ringing/ClockText.h"
#include "core/ringing/QuietBarFraction.h"
#include "core/ringing/VideoStage.h"

#include "support/Calendars.h"

#include <gtest/gtest.h>

#include <limits>

namespace quellora::ringing {
namespace {

using namespace std::chrono_literals;
using testing::local;

TEST(QuietBar, FractionOfTheHoldLeft)
{
    const TimePoint now{Millis(1'000'000)};
    struct Case {
        TimePoint until;
        double window;
        double expected;
    };
    const Case cases[] = {
        {now + 40s, 40, 1.0},
        {now + 90s, 40, 1.0}, // further ahead than a full hold: full
        {now + 10s, 40, 0.25},
        {now + 5s, 40, 0.125},
        {now, 40, 0.0},
        {now - 5s, 40, 0.0}, // past: empty
        {now, 0, 1.0},       // 0 / 0 is not a number: full
        {now + 1s, 0, 1.0},
        {now - 1s, 0, 0.0},
        {now + 10s, std::numeric_limits<double>::quiet_NaN(), 1.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(quietBarFraction(c.until, now, c.window), c.expected)
            << (c.until - now).count() << " ms / " << c.window;

    // The limit is strict: exactly a quarter left, such as 10 s of 40 s, is not coral yet.
    EXPECT_TRUE(quietBarIsCoral(0.24));
    EXPECT_FALSE(quietBarIsCoral(0.25));
    EXPECT_EQ(quietBarAccessibleText(40), "The mission starts over after 40 seconds without a click or a key");
}

TEST(VideoStage, SizeIsRoundedAndClamped)
{
    // The height is bounded before the width is derived. 0.45 × 2000 = 900 is cut to 440, and 440
    // × 16 / 9 = 782.2 gives 782; 0.45 × 400 = 180 is raised to 200, which gives 355.6 and so 356.
    EXPECT_EQ(videoStageSize(2000), (design::Size{782, 440}));
    EXPECT_EQ(videoStageSize(400), (design::Size{356, 200}));
    EXPECT_EQ(videoStageSize(900), (design::Size{720, 405}));
    // 0.45 × 701 = 315.45 → 315; 315 × 16 / 9 = 560.
    EXPECT_EQ(videoStageSize(701), (design::Size{560, 315}));
    // 0.45 × 810 = 364.5 → 365 (half away from zero); 365 × 16 / 9 = 648.9 → 649.
    EXPECT_EQ(videoStageSize(810), (design::Size{649, 365}));
    EXPECT_EQ(videoStageSize(std::numeric_limits<double>::quiet_NaN()), (design::Size{356, 200}));
}

TEST(ClockText, TwelveAndTwentyFourHourClock)
{
    const Calendar berlin = testing::berlin();
    EXPECT_EQ(timeString(local(berlin, 2026, 12, 16, 7, 5), berlin, false), "7:05");
    EXPECT_EQ(timeString(local(berlin, 2026, 12, 16, 7, 5), berlin, true), "07:05");
    // Hour 0 must read as 12, not 0, on the twelve-hour clock.
    EXPECT_EQ(timeString(local(berlin, 2026, 12, 16, 0, 30), berlin, false), "12:30");
    EXPECT_EQ(timeString(local(berlin, 2026, 12, 16, 0, 30), berlin, true), "00:30");
    EXPECT_EQ(timeString(local(berlin, 2026, 12, 16, 12, 0), berlin, false), "12:00");
    // Seconds are dropped, not rounded, or this would read 12:00.
    EXPECT_EQ(timeString(local(berlin, 2026, 12, 16, 23, 59, 59), berlin, false), "11:59");
    // The same moment reads in the calendar's own zone.
    const TimePoint moment = local(berlin, 2026, 12, 16, 7, 5);
    EXPECT_EQ(timeString(moment, testing::newYork(), true), "01:05");
}

} // namespace
} // namespace quellora::ringing
