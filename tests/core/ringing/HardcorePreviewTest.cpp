// The wake-up check preview's options, its simulated progress and the frame
// line it prints.
#include "core/ringing/HardcorePreview.h"

#include <gtest/gtest.h>

namespace quellora::testing {
namespace {

using namespace HardcorePreview;

// Puts the program name and the preview flag in front, as on a real command line, so that the
// tests list just the options after them. The vector is taken by value because it is changed here.
Options parsed(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), {"dovrel", "--preview-hardcore-check"});
    return parse(arguments);
}

TEST(HardcorePreview, NumbersAreWholeCSyntaxFloatsAndFiniteOnly)
{
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // The whole text must be the number, so blanks on either side are rejected, although strtod
    // itself would skip the leading ones. Hexadecimal floats count: -0x1p1 is -1 * 2^1 = -2. 1e400
    // is well formed but too large for a double, so it fails the finite rule. Refusing "--dark"
    // keeps an option name from being read as a value.
    const Case cases[] = {
        {"0.5", 0.5},    {"-1", -1.0},      {"+2", 2.0},       {"1e1", 10.0},     {".5", 0.5},
        {"0x10", 16.0},  {"-0x1p1", -2.0},  {"3.", 3.0},       {"", std::nullopt}, {" 1", std::nullopt},
        {"\n1", std::nullopt}, {"1 ", std::nullopt}, {"1,5", std::nullopt}, {"abc", std::nullopt},
        {"--5", std::nullopt}, {"+-5", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt},
        {"-infinity", std::nullopt}, {"1e400", std::nullopt}, {"--dark", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(number(c.text), c.value) << '"' << c.text << '"';
}

TEST(HardcorePreview, OptionsFallBackToTheirDefaults)
{
    struct Case {
        std::vector<std::string> arguments;
        double progress;
        double seconds;
    };
    // Progress is clamped to 0...1 and seconds are raised to at least 1, but an unreadable or
    // absurdly large duration falls back to 30 instead of being clamped. The first occurrence of
    // an option decides, even when its value is bad: "x" followed by 0.9 gives the default 0. An
    // option at the end without a value counts as absent.
    const Case cases[] = {
        {{}, 0, 30},
        {{"--progress", "2"}, 1, 30},
        {{"--progress", "-1"}, 0, 30},
        {{"--seconds", "0"}, 0, 1},
        {{"--seconds", "-40"}, 0, 1},
        {{"--seconds", "nan"}, 0, 30},
        {{"--seconds", "inf"}, 0, 30},
        {{"--seconds", "1e300"}, 0, 30},
        {{"--seconds", "86400"}, 0, 86400},
        {{"--progress", "0.5", "--seconds", "10", "--progress", "0.9"}, 0.5, 10},
        {{"--progress", "x", "--progress", "0.9"}, 0, 30},
        {{"--seconds"}, 0, 30},
    };
    for (const auto& c : cases) {
        const Options options = parsed(c.arguments);
        EXPECT_DOUBLE_EQ(startProgress(options), c.progress) << ::testing::PrintToString(c.arguments);
        EXPECT_DOUBLE_EQ(secondsToFull(options), c.seconds) << ::testing::PrintToString(c.arguments);
    }
    EXPECT_TRUE(parsed({"--seconds", "5", "--dark"}).dark);
    EXPECT_FALSE(parsed({"--seconds", "5"}).dark);
}

TEST(HardcorePreview, IdleAndScreenAreTruncatedAndOutOfRangeCountsAsAbsent)
{
    EXPECT_EQ(parsed({"--idle", "5.9"}).idle, 5);
    // Truncation goes toward zero, so -3.5 becomes -3 and not -4. The range has to be checked
    // before the conversion, because converting a double that does not fit the integer type is
    // undefined behaviour.
    EXPECT_EQ(parsed({"--idle", "-3.5"}).idle, -3);
    EXPECT_EQ(parsed({"--idle", "1e12"}).idle, std::nullopt);
    EXPECT_EQ(parsed({"--idle", "inf"}).idle, std::nullopt);
    EXPECT_EQ(parsed({"--screen", "nan"}).screen, std::nullopt);
    EXPECT_EQ(parsed({"--screen", "-1e10"}).screen, std::nullopt);

    EXPECT_EQ(screenIndex(parsed({"--screen", "1.7"}), 2), 1);
    EXPECT_EQ(screenIndex(parsed({"--screen", "1"}), 1), std::nullopt) << "one display: ignored";
    EXPECT_EQ(screenIndex(parsed({"--screen", "-1"}), 2), std::nullopt);
    EXPECT_EQ(screenIndex(parsed({}), 2), std::nullopt);
}

TEST(HardcorePreview, StepFillsFromTheStartProgressAndCountsIdleFromTheBaseline)
{
    const Options halfOverTen = parsed({"--seconds", "10", "--progress", "0.5"});
    const Step first = step(0, halfOverTen, 100.0, 100.0);
    EXPECT_DOUBLE_EQ(first.progress, 0.5);
    EXPECT_EQ(first.elapsedSeconds, 150) << "the countdown starts at 2:30";
    EXPECT_EQ(first.idleRemainingSeconds, 60);
    // Progress is the start value plus time over the full duration: 0.5 + 2.5 / 10 = 0.75. A start
    // at one half therefore needs 5 of the 10 seconds, and later steps stay at 1. Elapsed seconds
    // are progress times 300.
    EXPECT_DOUBLE_EQ(step(2.5, halfOverTen, 100.0, 100.0).progress, 0.75);
    EXPECT_DOUBLE_EQ(step(5, halfOverTen, std::nullopt, 0).progress, 1);
    EXPECT_EQ(step(9, halfOverTen, std::nullopt, 0).elapsedSeconds, 300);

    struct Case {
        std::optional<double> systemIdle;
        double baseline;
        int remaining;
    };
    // Remaining is 60 minus the whole idle seconds since the baseline, held within 0...60: 140.9 -
    // 100 counts as 40 and leaves 20. A reading below the baseline, or none at all, counts as no
    // idle time. The huge reading checks that the limit applies before any conversion to int.
    const Case cases[] = {
        {130.0, 100.0, 30}, {140.9, 100.0, 20}, {10.0, 100.0, 60}, {std::nullopt, 0.0, 60},
        {std::nullopt, 12.0, 60}, {400.0, 100.0, 0}, {1e300, 0.0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(step(1, {}, c.systemIdle, c.baseline).idleRemainingSeconds, c.remaining) << c.baseline;
    // A given idle option replaces the measurement, so 400 idle seconds do not matter here.
    EXPECT_EQ(step(1, parsed({"--idle", "5"}), 400.0, 0).idleRemainingSeconds, 5);
}

// Each number gets the fewest digits that read back as the same double, but at least one decimal:
// 0.1 stays 0.1 and 320 becomes 320.0.
TEST(HardcorePreview, FrameLineHasShortestExactNumbers)
{
    EXPECT_EQ(frameLine(560, 724, 320, 108), "HUD frame (560.0, 724.0, 320.0, 108.0)");
    EXPECT_EQ(frameLine(-12.5, 0.1, 320, 108), "HUD frame (-12.5, 0.1, 320.0, 108.0)");
}

} // namespace
} // namespace quellora::testing
