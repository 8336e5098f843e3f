/*
 * Checks the command-line reader and the movie plan against values written out by hand. Accepted
 * argument lists are compared as whole requests, refused ones by their exact message. A value that
 * is no number falls back to the default, while a number outside its range is refused, and the two
 * tables keep those outcomes apart. The plan tests then cover the stills and their file names, the
 * reduced picture size and the bit rate that fits a byte budget.
 */
#include "core/companion/EvolutionCommandLine.h"
#include "core/companion/EvolutionMoviePlan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quellora;

namespace {

using Arguments = std::vector<std::string>;

Arguments render(Arguments rest)
{
    // Puts the program name and the flag in front, so render({"out"}) is the line "dovrel
    // --render-evolution out". The parameter is a copy, so the caller's list stays as it was.
    rest.insert(rest.begin(), {"dovrel", "--render-evolution"});
    return rest;
}

} // namespace

TEST(EvolutionCommandLine, ReadsFolderStagesAndLimit)
{
    struct Case {
        Arguments arguments;
        EvolutionRenderRequest expected;
    };
    // A missing end stage is the start plus one, so "--from" 2 gives {2, 3}; a missing start is 4.
    // The end need not lie above the start: "--to" 2 alone gives {4, 2}, and 7 to 7 is accepted
    // too.
    const std::vector<Case> cases = {
        {{"dovrel", "--render-evolution"}, {"evolution-render", {4, 5}, std::nullopt}},
        {render({"out"}), {"out", {4, 5}, std::nullopt}},
        {render({"out", "--from", "2"}), {"out", {2, 3}, std::nullopt}},
        {render({"out", "--from", "6", "--to", "soon"}), {"out", {6, 7}, std::nullopt}},
        {render({"out", "--from", "+0", "--to", "7"}), {"out", {0, 7}, std::nullopt}},
        {render({"out", "--to", "2"}), {"out", {4, 2}, std::nullopt}},
        // Whatever follows the flag is the folder, even another flag.
        {render({"--from", "2"}), {"--from", {2, 3}, std::nullopt}},
        {render({"out", "--from"}), {"out", {4, 5}, std::nullopt}},
        {render({"out", "--from", "two"}), {"out", {4, 5}, std::nullopt}},
        {render({"out", "--from", "7", "--to", "7"}), {"out", {7, 7}, std::nullopt}},
        {render({"out", "--max-bytes", "5000000"}), {"out", {4, 5}, 5'000'000}},
        {render({"out", "--max-bytes", "five"}), {"out", {4, 5}, std::nullopt}},
        // Only the first occurrence counts.
        {render({"out", "--from", "1", "--from", "9"}), {"out", {1, 2}, std::nullopt}},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& argument : c.arguments)
            line += argument + " ";
        SCOPED_TRACE(line);
        const auto request = EvolutionCommandLine::renderRequest(c.arguments);
        ASSERT_TRUE(request.ok()) << request.message();
        EXPECT_EQ(*request, c.expected);
    }
}

TEST(EvolutionCommandLine, RefusesWhatIsNoStageOrNoSize)
{
    struct Case {
        Arguments arguments;
        std::string message;
    };
    // The message quotes the number as it was typed, even when it fits no 64-bit integer.
    // 9223372036854775807 is the largest signed one: adding one for the default end stage would
    // overflow, so the range check has to come before that sum.
    const std::vector<Case> cases = {
        {render({"out", "--from", "8"}), "\"--from\" 8 is not a stage: stages go from 0 to 7."},
        {render({"out", "--from", "-1"}), "\"--from\" -1 is not a stage: stages go from 0 to 7."},
        {render({"out", "--to", "9"}), "\"--to\" 9 is not a stage: stages go from 0 to 7."},
        {render({"out", "--from", "99999999999999999999999"}),
         "\"--from\" 99999999999999999999999 is not a stage: stages go from 0 to 7."},
        {render({"out", "--from", "9223372036854775807"}),
         "\"--from\" 9223372036854775807 is not a stage: stages go from 0 to 7."},
        // The last stage has no next one to default to.
        {render({"out", "--from", "7"}), "stage 7 is the last one: give \"--to\" to say where its evolution ends."},
        {render({"out", "--from", "7", "--to", "x"}),
         "stage 7 is the last one: give \"--to\" to say where its evolution ends."},
        {render({"out", "--max-bytes", "0"}), "\"--max-bytes\" 0 is no size: give a positive number of bytes."},
        {render({"out", "--max-bytes", "-5"}), "\"--max-bytes\" -5 is no size: give a positive number of bytes."},
        {render({"out", "--max-bytes", "99999999999999999999"}),
         "\"--max-bytes\" 99999999999999999999 is no size: give a positive number of bytes."},
        {render({""}), "the output folder is empty."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const auto request = EvolutionCommandLine::renderRequest(c.arguments);
        ASSERT_FALSE(request.ok());
        EXPECT_EQ(request.message(), c.message);
    }
    // The preview reads its stages by the same rules.
    EXPECT_EQ(EvolutionCommandLine::stages({"dovrel", "--preview-evolution"}).value(), (EvolutionStages{4, 5}));
    EXPECT_FALSE(EvolutionCommandLine::stages({"dovrel", "--preview-evolution", "--to", "12"}).ok());
}

TEST(EvolutionMoviePlan, StillsAndTheirNames)
{
    // A still is named after its frame divided by 30, the frames in a second: 27 gives 0.90 s, 244
    // gives 8.133 s, written as 8.13, and 294 gives 9.80 s.
    const std::vector<int> frames = {27, 72, 132, 198, 225, 244, 294};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(EvolutionMoviePlan::stillFrame(EvolutionMoviePlan::stillMoments[i]), frames[i]);
        EXPECT_TRUE(EvolutionMoviePlan::isStillFrame(frames[i]));
    }
    EXPECT_FALSE(EvolutionMoviePlan::isStillFrame(245));
    EXPECT_EQ(EvolutionMoviePlan::stillFileName(244), "frame-08.13s.png");
    EXPECT_EQ(EvolutionMoviePlan::stillFileName(27), "frame-00.90s.png");
    const auto names = EvolutionMoviePlan::ownFileNames();
    EXPECT_EQ(names[0], "evolution.mp4");
    EXPECT_EQ(names[1], "evolution.wav");
    EXPECT_EQ(names[2], "frame-00.90s.png");
    EXPECT_EQ(names[8], "frame-09.80s.png");
}

TEST(EvolutionMoviePlan, ALimitedMovieIsSmallerAndItsRateFitsTheBudget)
{
    using EvolutionMoviePlan::PictureSize;
    // Shrinking keeps the proportions: the factors are 0.8 here and two thirds below, and both
    // pictures end up 720 high. A small picture is not enlarged.
    EXPECT_EQ(EvolutionMoviePlan::limitedSize({1440, 900}), (PictureSize{1152, 720}));
    EXPECT_EQ(EvolutionMoviePlan::limitedSize({1920, 1080}), (PictureSize{1280, 720}));
    EXPECT_EQ(EvolutionMoviePlan::limitedSize({160, 100}), (PictureSize{160, 100}));

    // 5 MB over 11.5 s: the picture gets what the sound and the boxes leave,
    // with room for the encoder's overshoot.
    const auto rate = EvolutionMoviePlan::videoBitRateWithin(5'000'000, 11.5);
    ASSERT_TRUE(rate);
    // Rates are in bits per second, hence the division by 8. The whole budget would be about
    // 3,478,000 bits per second; the two bounds put picture and sound together between about
    // 2,783,000 and 3,200,000.
    const double bytes = (*rate + EvolutionMoviePlan::movieAudioBitRate) / 8.0 * 11.5;
    EXPECT_LT(bytes, 5'000'000 * 0.92);
    EXPECT_GT(bytes, 5'000'000 * 0.8);
    // A large budget never goes past the full rate; a tiny one is refused.
    EXPECT_EQ(EvolutionMoviePlan::videoBitRateWithin(1'000'000'000, 11.5), EvolutionMoviePlan::movieVideoBitRate);
    EXPECT_FALSE(EvolutionMoviePlan::videoBitRateWithin(100'000, 11.5));

    // A movie that came out too large is tried again lower, by at least a
    // tenth, until the rate would be unwatchable.
    EXPECT_EQ(EvolutionMoviePlan::lowerVideoBitRate(3'000'000, 5'100'000, 5'000'000), 2'647'058);
    // The rate is scaled by the allowed size over the size that came out, then by 0.9: 3,000,000 *
    // 0.5 * 0.9 here. The case above gives 2,647,058.8, cut to a whole number.
    EXPECT_EQ(EvolutionMoviePlan::lowerVideoBitRate(3'000'000, 10'000'000, 5'000'000), 1'350'000);
    EXPECT_FALSE(EvolutionMoviePlan::lowerVideoBitRate(160'000, 5'100'000, 5'000'000));
}
