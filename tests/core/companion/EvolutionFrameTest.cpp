/*
 * Samples the evolution scene at chosen moments and compares each part of the picture with
 * worked-out values. The timeline supplies the swap times and the weight of the new shape; a frame
 * is built from two stages and a time, and derives its bump, tremble, dimmer, flash, companion and
 * texts from them. Frames are built afresh for each check, so no test depends on an earlier moment
 * having been played. Several expectations call the timeline's own easing, so they check when a
 * ramp runs and not the shape of its curve.
 */
#include "core/companion/EvolutionFrame.h"
#include "core/companion/EvolutionTimeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <variant>

using namespace quellora;

namespace {

constexpr design::Size wide{1440, 900};

EvolutionFrame frameAt(double t, int to = 3)
{
    return {2, to, t};
}

} // namespace

TEST(EvolutionTimeline, SwapTimesRiseFromJustAfterThreeToJustBeforeTheSnap)
{
    const auto& swaps = EvolutionTimeline::swapTimes();
    ASSERT_EQ(swaps.size(), 28u);
    EXPECT_NEAR(swaps.front(), 3.4014, 1e-4);
    EXPECT_NEAR(swaps[1], 3.9933, 1e-4);
    // The swaps speed up: the first 13 gaps take 3.11 s, about 0.24 s each, and the last 14 take
    // 1.07 s, about 0.08 s each.
    EXPECT_NEAR(swaps[13], 6.5137, 1e-4);
    EXPECT_NEAR(swaps.back(), 7.5825, 1e-4);
    for (std::size_t i = 0; i < swaps.size(); ++i) {
        EXPECT_GT(swaps[i], 3.0);
        EXPECT_LT(swaps[i], 7.6);
        if (i > 0) {
            EXPECT_GT(swaps[i], swaps[i - 1]);
        }
    }
}

TEST(EvolutionTimeline, NewWeightCrossesHalfAtEverySwapAndSnapsToOneAt7_6)
{
    // NaN compares false with everything, so a guard written as t <= 3 would let it through; it
    // has to come out as 0 like the times before the swaps.
    for (double t : {-5.0, 0.0, 2.999, 3.0, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(EvolutionTimeline::newWeight(t), 0.0) << t;
    const auto& swaps = EvolutionTimeline::swapTimes();
    for (std::size_t n = 0; n < swaps.size(); ++n) {
        EXPECT_NEAR(EvolutionTimeline::newWeight(swaps[n]), 0.5, 1e-6) << n;
        // Even swaps swing towards the new shape, odd ones back.
        const double after = EvolutionTimeline::newWeight(swaps[n] + 0.002);
        EXPECT_EQ(after > 0.5, n % 2 == 0) << n;
    }
    // The last of the 28 swaps has an odd index and swings back to the old shape, so the weight is
    // almost 0 just before it jumps to 1.
    EXPECT_NEAR(EvolutionTimeline::newWeight(7.5999), 0.0, 1e-3);
    EXPECT_EQ(EvolutionTimeline::newWeight(7.6), 1.0);
    EXPECT_EQ(EvolutionTimeline::newWeight(30), 1.0);
}

TEST(EvolutionFrame, SwapBumpKicksAtEachSwapAndDecays)
{
    const auto& swaps = EvolutionTimeline::swapTimes();
    EXPECT_DOUBLE_EQ(frameAt(swaps[0]).swapBump(), 0.07);
    EXPECT_DOUBLE_EQ(frameAt(swaps[5]).swapBump(), 0.07);
    // A tenth of a second leaves about a quarter of the kick, 0.07 * exp(-1.4). The next swap is
    // 0.59 s after the first, so no second kick is mixed in.
    EXPECT_NEAR(frameAt(swaps[0] + 0.1).swapBump(), 0.0173, 1e-4);
    EXPECT_EQ(frameAt(3.4).swapBump(), 0.0);
    EXPECT_EQ(frameAt(-1).swapBump(), 0.0);
    // The last swap is under 0.02 s old here, so its kick is cut off at the snap and does not fade
    // out.
    EXPECT_EQ(frameAt(7.6).swapBump(), 0.0);
}

TEST(EvolutionFrame, TrembleGrowsFrom5_6AndStopsAt7_6)
{
    EXPECT_EQ(frameAt(5.6).tremble(), (design::Point{0, 0}));
    const auto mid = frameAt(6.6).tremble();
    EXPECT_NEAR(mid.x, 1.75 * std::sin(71 * 6.6), 1e-12);
    EXPECT_NEAR(mid.y, 0.6 * 1.75 * std::cos(53 * 6.6), 1e-12);
    EXPECT_EQ(frameAt(7.6).tremble(), (design::Point{0, 0}));
}

TEST(EvolutionFrame, DimmerAndFlashFollowTheScene)
{
    struct Case {
        double t;
        double dimmer;
        double flash;
    };
    // The flash climbs from 7.42 to 7.72, so 7.57 is its midpoint, and holds to just before 7.95.
    // The dimmer eases from 0.86 down to 0.52 between 8.2 and 10.6: at 8.9 it is 0.7 s into those
    // 2.4 s.
    for (const Case& c : {Case{-0.6, 0, 0}, Case{0, 0, 0}, Case{1.4, 0.86, 0}, Case{5, 0.86, 0}, Case{7.42, 0.86, 0},
                          Case{7.57, 0.86, 0.5}, Case{7.72, 0.86, 1}, Case{7.9499, 0.86, 1},
                          Case{8.9, 0.86 - 0.34 * EvolutionTimeline::smooth(0.7 / 2.4), 0},
                          Case{10.6, 0.52, 0}, Case{20, 0.52, 0}}) {
        EXPECT_NEAR(frameAt(c.t).dimmer(), c.dimmer, 1e-9) << c.t;
        EXPECT_NEAR(frameAt(c.t).flash(), c.flash, 1e-9) << c.t;
    }
}

TEST(EvolutionFrame, CompanionMorphsUntil7_95ThenSpringsOutInColour)
{
    // std::get throws when the variant holds the other alternative, so these calls also check
    // which of the two forms is on show at that time.
    const auto before = std::get<EvolutionFrame::Morph>(frameAt(-0.6).companion());
    EXPECT_EQ(before.oldColourOpacity, 1.0);
    EXPECT_EQ(before.oldSilhouetteOpacity, 0.0);
    EXPECT_EQ(before.newSilhouetteOpacity, 0.0);
    EXPECT_EQ(before.whiteShadowOpacity, 0.0);
    EXPECT_EQ(before.scale, 1.0);

    const auto glowing = std::get<EvolutionFrame::Morph>(frameAt(2.2).companion());
    EXPECT_NEAR(glowing.glow, 0.5, 1e-12);
    EXPECT_NEAR(glowing.oldColourOpacity, 0.5, 1e-12);
    EXPECT_NEAR(glowing.oldSilhouetteOpacity, 0.5, 1e-12);
    EXPECT_NEAR(glowing.whiteShadowOpacity, 0.45, 1e-12);
    EXPECT_NEAR(glowing.goldShadowOpacity, 0.325, 1e-12);

    const auto shrunk = std::get<EvolutionFrame::Morph>(frameAt(3.6).companion());
    EXPECT_NEAR(shrunk.oldSilhouetteScale, 0.88, 1e-12);
    EXPECT_EQ(shrunk.newSilhouetteScale, 1.14);

    const auto snapped = std::get<EvolutionFrame::Morph>(frameAt(7.7).companion());
    EXPECT_EQ(snapped.newSilhouetteOpacity, 1.0);
    EXPECT_EQ(snapped.oldSilhouetteOpacity, 0.0);

    const auto born = std::get<EvolutionFrame::NewForm>(frameAt(7.95).companion());
    EXPECT_DOUBLE_EQ(born.scale, 1.3);
    EXPECT_DOUBLE_EQ(born.brightness, 1.0);
    EXPECT_DOUBLE_EQ(born.goldShadowOpacity, 0.75);
    // The new form springs: it starts at 1.3, swings below its final size to about 0.94 after 0.37
    // s, and comes to rest at 1.
    const auto settling = std::get<EvolutionFrame::NewForm>(frameAt(7.95 + 0.37).companion());
    EXPECT_NEAR(settling.scale, 0.94, 0.005);
    const auto settled = std::get<EvolutionFrame::NewForm>(frameAt(11.5).companion());
    EXPECT_EQ(settled.brightness, 0.0);
    EXPECT_NEAR(settled.scale, 1.0, 1e-4);
    EXPECT_NEAR(settled.goldShadowOpacity, 0.3, 1e-12);
}

TEST(EvolutionFrame, LayoutOfAWideScreen)
{
    const auto layout = EvolutionFrame::layout(wide);
    EXPECT_EQ(layout.centre, (design::Point{720, 387}));
    EXPECT_DOUBLE_EQ(layout.body, 414);
    // The headline's centre is 0.72 of the body below the layout's centre, 387 + 0.72 * 414 =
    // 685.08; the reveal sits 40 lower.
    EXPECT_NEAR(frameAt(1).headline(wide).centre.y, 685.08, 1e-9);
    EXPECT_EQ(frameAt(1).headline(wide).centre.x, 720);
    EXPECT_NEAR(frameAt(9).reveal(wide).centre.y, 725.08, 1e-9);
}

TEST(EvolutionFrame, HeadlineTypesOutAndFades)
{
    ASSERT_EQ(EvolutionFrame::headlineText.size(), 29u);
    struct Case {
        double t;
        int shown;
        double opacity;
    };
    // Opacity and typing run separately: at 0.5 the fade is a third of the way in with no
    // character out, and at 7.5 the text is invisible but still counts as fully typed. The counts
    // depend on the 29 characters asserted above.
    for (const Case& c : {Case{-0.6, 0, 0}, Case{0.5, 0, EvolutionTimeline::smooth(1.0 / 3)}, Case{0.7, 5, 1}, Case{1.0, 13, 1}, Case{1.6, 29, 1}, Case{5, 29, 1},
                          Case{7.5, 29, 0}, Case{11, 29, 0}}) {
        const auto headline = frameAt(c.t).headline(wide);
        EXPECT_EQ(headline.shownCharacters, c.shown) << c.t;
        EXPECT_NEAR(headline.opacity, c.opacity, 1e-9) << c.t;
    }
    EXPECT_EQ(EvolutionFrame::headlineText.substr(0, 13), "What? Your Du");
}

TEST(EvolutionFrame, RevealRisesInWithTheStageReached)
{
    const auto hidden = frameAt(8.5).reveal(wide);
    EXPECT_EQ(hidden.opacity, 0.0);
    EXPECT_EQ(hidden.drop, 14.0);
    const auto shown = frameAt(9.2, 4).reveal(wide);
    EXPECT_EQ(shown.opacity, 1.0);
    EXPECT_EQ(shown.drop, 0.0);
    EXPECT_EQ(shown.clickOpacity, 0.0);
    EXPECT_EQ(shown.stageName, "Bloom");
    EXPECT_EQ(shown.stageNumber, 5);
    EXPECT_NEAR(frameAt(10).reveal(wide).clickOpacity, 0.45, 1e-12);

    struct Case {
        int to;
        std::string_view name;
        int number;
    };
    // The name is held to the ends of the list, while the number is the stage plus one without a
    // limit: 9 gives "Legendary" and 10, -3 gives "Seed" and -2.
    for (const Case& c : {Case{0, "Seed", 1}, Case{7, "Legendary", 8}, Case{9, "Legendary", 10}, Case{-3, "Seed", -2}}) {
        const auto reveal = frameAt(10, c.to).reveal(wide);
        EXPECT_EQ(reveal.stageName, c.name) << c.to;
        EXPECT_EQ(reveal.stageNumber, c.number) << c.to;
    }
}
