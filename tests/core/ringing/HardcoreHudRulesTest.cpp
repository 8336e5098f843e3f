// The wake-up check HUD's states and texts, its warning sound's edges and the
// orb's liquid.
#include "core/ringing/HardcoreHudRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace quellora::testing {
namespace {

using namespace HardcoreHudRules;

TEST(HardcoreHudRules, StatesAndTextsFollowTheSession)
{
    struct Case {
        Inputs inputs;
        Look look;
        const char* title;
        const char* status;
    };
    // The third input is the number of seconds shown in the warning text. Warning begins at 20
    // inclusive, so 21 still reads as filling, and a negative value is printed unclamped. Done
    // outranks the warning: with 3 seconds left and the done flag set, the look and both texts are
    // those of completion.
    const Case cases[] = {
        {{0.2, 60, 21, false}, Look::filling, "Wake-up check", "Stay active to fill it"},
        {{0.2, 60, 20, false}, Look::warning, "Wake-up check", "Move! Alarm in 20s"},
        {{0.2, 60, 12, false}, Look::warning, "Wake-up check", "Move! Alarm in 12s"},
        {{0.2, 60, -5, false}, Look::warning, "Wake-up check", "Move! Alarm in -5s"},
        {{1.0, 300, 3, true}, Look::done, "You're up", "Five active minutes"},
        {{1.0, 300, 60, true}, Look::done, "You're up", "Five active minutes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(lookOf(c.inputs), c.look);
        // The separate warning rule must agree with the look in each row, otherwise the sound
        // could ring while the panel shows another state.
        EXPECT_EQ(warning(c.inputs), c.look == Look::warning);
        EXPECT_EQ(title(c.inputs), c.title);
        EXPECT_EQ(statusLine(c.inputs), c.status);
    }
}

TEST(HardcoreHudRules, CountdownShowsWhatIsLeftOfFiveMinutes)
{
    struct Case {
        int elapsed;
        const char* text;
    };
    // The text is 300 - elapsed, held at zero from below but not limited above, so -5 gives 305
    // seconds or 5:05. For INT_MIN the difference is 2147483948, which no longer fits a 32-bit
    // int; it must be computed in a wider type to give 35791399 minutes and 8 seconds.
    const Case cases[] = {
        {0, "5:00"}, {1, "4:59"}, {150, "2:30"}, {299, "0:01"}, {300, "0:00"},
        {301, "0:00"}, {INT_MAX, "0:00"}, {-5, "5:05"}, {INT_MIN, "35791399:08"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(countdown(c.elapsed), c.text) << c.elapsed;
}

// The bell compares each update with the one before. The first update has nothing to compare with,
// so it just records the state and stays silent, even when the warning is already on.
TEST(HardcoreHudRules, WarningSoundRingsOnEachRiseButNotOnTheFirstLook)
{
    WarningBell fromCalm;
    EXPECT_FALSE(fromCalm.update(false));
    EXPECT_TRUE(fromCalm.update(true));
    EXPECT_FALSE(fromCalm.update(true)) << "still warning: no second sound";
    EXPECT_FALSE(fromCalm.update(false));
    EXPECT_TRUE(fromCalm.update(true)) << "dropping again rings again";

    WarningBell alreadyWarning;
    EXPECT_FALSE(alreadyWarning.update(true));
    EXPECT_FALSE(alreadyWarning.update(true));

    // Completion ends the warning for good: the rule sees no warning at all.
    WarningBell completed;
    // This uses up the silent first look, so the next false result comes from the completed inputs
    // and not from the first-update rule.
    completed.update(false);
    EXPECT_FALSE(completed.update(warning(Inputs{1.0, 300, 5, true})));
}

TEST(HardcoreHudRules, OrbLevelFillsTenToNinetySixPercentAndOverflowsWhenDone)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double progress;
        bool done;
        double level;
    };
    // The level is 0.1 + 0.86 * progress with progress clamped to 0...1, so 0.5 gives 0.53. NaN
    // counts as no progress. Done ignores progress and returns 1.1, above the full height.
    const Case cases[] = {
        {0, false, 0.1},   {0.5, false, 0.53}, {1, false, 0.96}, {3, false, 0.96},
        {-1, false, 0.1},  {nan, false, 0.1},  {0.2, true, 1.1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(orbLevel(c.progress, c.done), c.level) << c.progress << " " << c.done;
    EXPECT_DOUBLE_EQ(waveAmplitude(false), 2.1);
    EXPECT_DOUBLE_EQ(waveAmplitude(true), 3.4);
}

TEST(HardcoreHudRules, SurfaceAndBubblesSitWhereTheLevelSays)
{
    // With zero amplitude the surface is a straight line at 20 + 44 * (1 - 0.5) = 42. The 29
    // points include both edges, which makes 28 equal steps across the width.
    const auto flat = surface(10, 20, 44, 44, 0.5, 0, 0, 1);
    ASSERT_EQ(flat.size(), 29u);
    EXPECT_DOUBLE_EQ(flat.front().x, 10);
    EXPECT_DOUBLE_EQ(flat.back().x, 54);
    for (const auto& point : flat)
        EXPECT_DOUBLE_EQ(point.y, 42);
    // A quarter period in, one cycle across: the crest is one amplitude below the baseline (y down).
    const auto wave = surface(0, 0, 28, 40, 0.25, 0, 2, 1);
    // The width of 28 puts the points 1 apart, so index 7 lies a quarter of the way across, where
    // the sine is 1. The baseline is 40 * (1 - 0.25) = 30.
    EXPECT_NEAR(wave[7].y, 30 + 2, 1e-9);

    const auto start = bubbles(0, 0.5, 44, 44);
    EXPECT_DOUBLE_EQ(start[0].centre.y, 42) << "bubble 0 starts 2 above the bottom";
    EXPECT_DOUBLE_EQ(start[0].opacity, 0.6);
    const double diameters[] = {2, 3, 2, 3};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(start[i].diameter, diameters[i]);
        // Each bubble has its own column, 0.13 of the width after the previous one, plus a sway of
        // up to 1.5. Bubble 1 starts at 0.43 * 44 = 18.92 plus sin(1) * 1.5, about 20.18.
        EXPECT_NEAR(start[i].centre.x, std::sin(static_cast<double>(i)) * 1.5 + (0.13 * i + 0.3) * 44, 1e-9);
    }
    // Nearly a full loop later bubble 0 has risen to just under the liquid (19 up) and faded.
    const auto late = bubbles(2.4 * 0.999, 0.5, 44, 44);
    EXPECT_NEAR(late[0].centre.y, 42 - 19 * 0.999, 1e-9);
    // Opacity falls linearly with the rise: 0.6 * (1 - 0.999) = 0.0006. The time stays just short
    // of 2.4 so that the loop has not started over.
    EXPECT_NEAR(late[0].opacity, 0.0006, 1e-9);
}

} // namespace
} // namespace quellora::testing
