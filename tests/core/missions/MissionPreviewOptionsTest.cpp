/*
 * Checks how command-line arguments select a mission preview and its difficulty, how the preview
 * is titled, and how strictly numbers are read. The argument table runs whole command lines
 * through fromArguments and covers both fallbacks, math for the mission and 2 for the difficulty.
 * The integer parser is also tested directly, at the edges of the 64-bit range and on text that
 * merely starts like a number.
 */
#include "core/missions/MissionPreviewOptions.h"

#include <gtest/gtest.h>

namespace quellora {
namespace {

using Arguments = std::vector<std::string>;

TEST(MissionPreviewOptions, ArgumentTable)
{
    struct Case {
        Arguments arguments;
        MissionType mission;
        int difficulty;
    };
    // Two rules meet in the difficulty column. Text that is not a valid number falls back to 2,
    // while a valid number is clamped to 1 to 5, so "9" gives 5 and "-7" gives 1. The largest
    // 64-bit value still parses and gives 5, but a longer number does not fit and gives 2. Mission
    // names are case-sensitive: "Typing" falls back to math.
    const std::vector<Case> cases = {
        {{"dovrel", "--preview-mission", "aim", "--difficulty", "9"}, MissionType::aim, 5},
        {{"dovrel", "--preview-mission", "clicks"}, MissionType::math, 2},
        {{"dovrel", "--preview-mission"}, MissionType::math, 2},
        {{"dovrel", "--preview-mission", "Typing"}, MissionType::math, 2},
        {{"dovrel", "--difficulty", "4", "--preview-mission", "missingSymbol"}, MissionType::missingSymbol, 4},
        {{"dovrel", "--preview-mission", "colorTiles", "--difficulty"}, MissionType::colorTiles, 2},
        {{"dovrel", "--preview-mission", "tap", "--difficulty", ""}, MissionType::tap, 2},
        {{"dovrel", "--preview-mission", "tap", "--difficulty", "three"}, MissionType::tap, 2},
        {{"dovrel", "--preview-mission", "tap", "--difficulty", "0"}, MissionType::tap, 1},
        {{"dovrel", "--preview-mission", "tap", "--difficulty", "-7"}, MissionType::tap, 1},
        {{"dovrel", "--preview-mission", "tap", "--difficulty", "+3"}, MissionType::tap, 3},
        // The first occurrence counts.
        {{"dovrel", "--preview-mission", "typing", "--preview-mission", "aim", "--difficulty", "1", "--difficulty",
          "5"},
         MissionType::typing,
         1},
        // Strict numbers: nothing around the digits, nothing beyond 64 bits.
        {{"dovrel", "--preview-mission", "math", "--difficulty", " 4"}, MissionType::math, 2},
        {{"dovrel", "--preview-mission", "math", "--difficulty", "4.0"}, MissionType::math, 2},
        {{"dovrel", "--preview-mission", "math", "--difficulty", "inf"}, MissionType::math, 2},
        {{"dovrel", "--preview-mission", "math", "--difficulty", "nan"}, MissionType::math, 2},
        {{"dovrel", "--preview-mission", "math", "--difficulty", "99999999999999999999"}, MissionType::math, 2},
        {{"dovrel", "--preview-mission", "math", "--difficulty", "-99999999999999999999"}, MissionType::math, 2},
        {{"dovrel", "--preview-mission", "math", "--difficulty", "+"}, MissionType::math, 2},
        {{"dovrel", "--preview-mission", "math", "--difficulty", "9223372036854775807"}, MissionType::math, 5},
    };
    for (const Case& c : cases) {
        const auto options = MissionPreviewOptions::fromArguments(c.arguments);
        // The brackets make empty and padded arguments visible in a failure message, as in "[]"
        // and "[ 4]".
        std::string joined;
        for (const auto& argument : c.arguments)
            joined += "[" + argument + "]";
        EXPECT_EQ(options.mission, c.mission) << joined;
        EXPECT_EQ(options.difficulty, c.difficulty) << joined;
    }
}

// The titles are spelled out because they do not follow from the enumerator names: aim reads "Aim
// Trainer" and tap reads "Tap to Stop".
TEST(MissionPreviewOptions, Titles)
{
    EXPECT_EQ(missionPreviewTitle(MissionType::aim), "Aim Trainer \u00B7 preview");
    EXPECT_EQ(missionPreviewTitle(MissionType::tap), "Tap to Stop \u00B7 preview");
    EXPECT_EQ(missionPreviewTitle(MissionType::math), "Math \u00B7 preview");
    EXPECT_EQ(missionPreviewTitle(MissionType::missingSymbol), "Missing Symbol \u00B7 preview");
    EXPECT_EQ(missionPreviewTitle(MissionType::colorTiles), "Color Tiles \u00B7 preview");
    EXPECT_EQ(missionPreviewTitle(MissionType::typing), "Typing \u00B7 preview");
}

TEST(MissionPreviewOptions, StrictIntegers)
{
    // The lowest value has a magnitude one above the largest positive one, so reading the digits
    // as a positive int64 and negating afterwards would overflow.
    EXPECT_EQ(parseStrictInteger("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(parseStrictInteger("007"), 7);
    // One past the maximum yields no value; it neither wraps nor saturates.
    EXPECT_EQ(parseStrictInteger("9223372036854775808"), std::nullopt);
    // The whole text must be a number. "1e3" starts with a valid 1, and "0x10" below with a valid
    // 0, but neither prefix is accepted.
    EXPECT_EQ(parseStrictInteger("1e3"), std::nullopt);
    EXPECT_EQ(parseStrictInteger("--1"), std::nullopt);
    EXPECT_EQ(parseStrictInteger("0x10"), std::nullopt);
}

} // namespace
} // namespace quellora
