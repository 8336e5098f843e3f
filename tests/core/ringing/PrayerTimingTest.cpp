// The prayer screen's clock: the countdown text, the ring's fill, the done
// rule and the clamp of the minutes that come from the state file.
#include "core/ringing/PrayerTiming.h"
#include "support/Calendars.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <limits>

namespace quellora::testing {
namespace {

TEST(PrayerTiming, LeftRoundsSecondsUpAndNeverGoesNegative)
{
    const TimePoint now = utc("2026-12-16T06:00:00Z");
    struct Case {
        Millis span;
        const char* text;
    };
    const Case cases[] = {
        {Millis(300'000), "5:00"}, {Millis(299'010), "5:00"}, {Millis(65'200), "1:06"},
        {Millis(59'000), "0:59"},  {Millis(400), "0:01"},     {Millis(0), "0:00"},
        {Millis(-5'000), "0:00"},  {Millis(3'600'000), "60:00"}, {Millis(6'000'000), "100:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrayerTiming::left(now + c.span, now), c.text) << c.span.count();
    // Moments at the ends of the range neither overflow nor go negative.
    EXPECT_EQ(PrayerTiming::left(TimePoint::min(), TimePoint::max()), "0:00");
    EXPECT_EQ(PrayerTiming::left(TimePoint::max(), TimePoint::min()), "153722867280912:56");
}

TEST(PrayerTiming, RingFillsLinearlyToFullAtTheEnd)
{
    const TimePoint start = utc("2026-12-16T06:00:00Z");
    VirtualTime time(start);
    const TimePoint ends = start + std::chrono::minutes(5);
    const double total = PrayerTiming::ringSeconds(5);
    EXPECT_DOUBLE_EQ(total, 300);
    EXPECT_DOUBLE_EQ(PrayerTiming::ringFill(total, ends, false, time.now()), 0);
    time.advance(Seconds(150));
    EXPECT_DOUBLE_EQ(PrayerTiming::ringFill(total, ends, false, time.now()), 0.5);
    time.advance(Seconds(75));
    EXPECT_DOUBLE_EQ(PrayerTiming::ringFill(total, ends, false, time.now()), 0.75);
    time.advance(Seconds(100));
    EXPECT_DOUBLE_EQ(PrayerTiming::ringFill(total, ends, false, time.now()), 1);
    // Done stands full whatever the clock says; an end beyond the length starts empty.
    EXPECT_DOUBLE_EQ(PrayerTiming::ringFill(total, ends + std::chrono::hours(1), true, start), 1);
    EXPECT_DOUBLE_EQ(PrayerTiming::ringFill(total, ends + std::chrono::hours(1), false, start), 0);
}

TEST(PrayerTiming, MinutesAreClampedBeforeArithmetic)
{
    EXPECT_EQ(PrayerTiming::clampedMinutes(std::numeric_limits<int>::max()), PrayerTiming::longestMinutes);
    EXPECT_EQ(PrayerTiming::clampedMinutes(std::numeric_limits<int>::min()), 0);
    EXPECT_EQ(PrayerTiming::clampedMinutes(10), 10);
    // Zero or less: the ring takes one minute, the lines get no time at all.
    EXPECT_DOUBLE_EQ(PrayerTiming::ringSeconds(0), 60);
    EXPECT_DOUBLE_EQ(PrayerTiming::ringSeconds(-7), 60);
    EXPECT_DOUBLE_EQ(PrayerTiming::ringSeconds(std::numeric_limits<int>::max()), 24 * 3600);

    const TimePoint now = utc("2026-12-16T06:00:00Z");
    const auto absurd = PrayerTiming::at(std::numeric_limits<int>::max(), now + Seconds(30), false, now);
    EXPECT_DOUBLE_EQ(absurd.linesTotal, 24 * 3600);
    EXPECT_EQ(absurd.linesStart, now + Seconds(30) - std::chrono::hours(24));
    const auto negative = PrayerTiming::at(-3, now + Seconds(30), false, now);
    EXPECT_DOUBLE_EQ(negative.linesTotal, 0);
    EXPECT_DOUBLE_EQ(negative.ringTotal, 60);
    // An end at the start of time does not wrap around.
    const auto early = PrayerTiming::at(20, TimePoint::min(), false, now);
    EXPECT_EQ(early.linesStart, TimePoint::min());
    EXPECT_EQ(early.countdown, "0:00");
}

TEST(PrayerTiming, MomentFollowsThePrayerFromStartToAmen)
{
    const TimePoint start = utc("2026-12-16T06:00:00Z");
    VirtualTime time(start);
    const TimePoint ends = start + std::chrono::minutes(10);

    auto moment = PrayerTiming::at(10, ends, false, time.now());
    EXPECT_EQ(moment.countdown, "10:00");
    EXPECT_FALSE(moment.showsAmen);
    EXPECT_TRUE(moment.showsLines);
    EXPECT_EQ(moment.linesStart, start);
    EXPECT_DOUBLE_EQ(moment.linesTotal, 600);
    EXPECT_DOUBLE_EQ(moment.ringFill, 0);

    time.advance(Millis(540'500));
    moment = PrayerTiming::at(10, ends, false, time.now());
    EXPECT_EQ(moment.countdown, "1:00");
    EXPECT_NEAR(moment.ringFill, 0.900833, 1e-6);

    // The end has come but the engine has not yet declared it: the count holds at zero.
    time.advance(Seconds(90));
    moment = PrayerTiming::at(10, ends, false, time.now());
    EXPECT_EQ(moment.countdown, "0:00");
    EXPECT_FALSE(moment.showsAmen);

    moment = PrayerTiming::at(10, ends, true, time.now());
    EXPECT_TRUE(moment.showsAmen);
    EXPECT_TRUE(moment.countdown.empty());
    EXPECT_DOUBLE_EQ(moment.ringFill, 1);
}

TEST(PrayerTiming, WithoutAnEndTheRingStandsFullAndNoLinesShow)
{
    const TimePoint now = utc("2026-12-16T06:00:00Z");
    const auto moment = PrayerTiming::at(5, std::nullopt, false, now);
    EXPECT_EQ(moment.countdown, "0:00");
    EXPECT_DOUBLE_EQ(moment.ringFill, 1);
    EXPECT_FALSE(moment.showsLines);
}

TEST(PrayerTiming, GlowsBreatheInATenSecondCycle)
{
    EXPECT_DOUBLE_EQ(PrayerTiming::breath(0, PrayerTiming::glowBreath), 0.78);
    EXPECT_NEAR(PrayerTiming::breath(2.5, PrayerTiming::glowBreath), 0.89, 1e-12);
    EXPECT_NEAR(PrayerTiming::breath(5, PrayerTiming::glowBreath), 1, 1e-12);
    EXPECT_NEAR(PrayerTiming::breath(10, PrayerTiming::coreBreath), 0.9, 1e-12);
    EXPECT_NEAR(PrayerTiming::breath(7.5, PrayerTiming::coreBreath), 0.95, 1e-12);
}

} // namespace
} // namespace quellora::testing
