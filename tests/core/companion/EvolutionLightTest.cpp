/*
 * Checks the light effects around the companion, each computed from the time and the screen or
 * body measures passed in. Variation between rays, motes and sparks comes from a fixed hash of an
 * index, not from a random generator, so two calls at different times can be compared element by
 * element. Outside its time window an effect returns an empty list or no value, and the tests
 * probe the edges of these windows as well as moments inside them.
 */
#include "core/companion/EvolutionLight.h"
#include "core/companion/EvolutionTimeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace quellora;
using namespace quellora::EvolutionLight;

namespace {

constexpr design::Size wideScreen{1440, 900};
// These are the centre and body that EvolutionFrame::layout gives for this screen. They are
// written out here, so a change to the layout does not reach them.
constexpr design::Point centre{720, 387};
constexpr double body = 414;

} // namespace

TEST(EvolutionLight, HashIsAFixedFractionPerIndex)
{
    EXPECT_DOUBLE_EQ(hash(0), 0.0);
    const double expected = std::sin(12.9898 * 311) * 43758.5453;
    EXPECT_DOUBLE_EQ(hash(311), expected - std::floor(expected));
    // Taking away the floor keeps the fraction in [0, 1) even where the sine is negative; plain
    // truncation would not. The fourth index is that of trait(71, 12), since 3732 is 311 * 12.
    for (int n : {1, 311, 3421, 127 * 71 + 3732, -5}) {
        EXPECT_GE(hash(n), 0.0);
        EXPECT_LT(hash(n), 1.0);
    }
    EXPECT_EQ(trait(3, 9), hash(127 * 3 + 311 * 9));
}

TEST(EvolutionLight, RayStrengthThroughTheScene)
{
    struct Case {
        double t;
        double strength;
        bool drawn;
    };
    for (const Case& c : {Case{2.0, 0, false}, Case{2.2, 0, false}, Case{7.5, 0.32, true}, Case{7.6, 0.6, true},
                          Case{8.0, 0.6, true}, Case{11.5, 0.32, true}}) {
        const auto result = rays(c.t, centre, wideScreen);
        EXPECT_NEAR(result.strength, c.strength, 1e-9) << c.t;
        EXPECT_EQ(result.rays.size(), c.drawn ? 16u : 0u) << c.t;
    }
    const auto result = rays(7.6, centre, wideScreen);
    // The screen's diagonal, about 1698. The centre lies inside the screen, so no corner is
    // further away and a ray of this length runs past the edges.
    const double reach = std::hypot(1440.0, 900.0);
    EXPECT_NEAR(result.gradientRadius, 0.55 * reach, 1e-9);
    EXPECT_NEAR(std::hypot(result.rays[0].tip1.x - centre.x, result.rays[0].tip1.y - centre.y), reach, 1e-6);
    // Ray traits hold from frame to frame; only the strength scales them.
    const auto later = rays(11.5, centre, wideScreen);
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_NEAR(later.rays[i].alpha / 0.32, result.rays[i].alpha / 0.6, 1e-9) << i;
}

TEST(EvolutionLight, MotesShowOnlyBetweenTheirFades)
{
    EXPECT_TRUE(motes(1.4, centre, wideScreen).empty());
    EXPECT_TRUE(motes(7.7, centre, wideScreen).empty());
    EXPECT_TRUE(motes(9, centre, wideScreen).empty());
    const auto shown = motes(4, centre, wideScreen);
    ASSERT_EQ(shown.size(), 120u);
    const double reach = 0.55 * std::hypot(1440.0, 900.0);
    for (const auto& mote : shown) {
        EXPECT_LE(std::hypot(mote.position.x - centre.x, mote.position.y - centre.y), reach + 1e-9);
        EXPECT_GE(mote.alpha, 0.0);
        EXPECT_LE(mote.alpha, 1.0);
        EXPECT_GE(mote.radius, 1.2);
        EXPECT_LE(mote.radius, 6.8);
    }
    // Colours are traits of the mote, not of the moment.
    const auto again = motes(5, centre, wideScreen);
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(again[i].white, shown[i].white);
}

TEST(EvolutionLight, RipplesFollowTheLatestFourSwaps)
{
    EXPECT_TRUE(ripples(2.99, body).empty());
    EXPECT_TRUE(ripples(7.6, body).empty());
    const auto& swaps = EvolutionTimeline::swapTimes();
    const auto first = ripples(swaps[0], body);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NEAR(first[0].radius, 0.32 * body, 1e-9);
    EXPECT_NEAR(first[0].opacity, 0.42, 1e-12);
    EXPECT_NEAR(first[0].lineWidth, 3.0, 1e-12);
    // Near the end more than four swaps fall within 0.7 s.
    const double t = swaps.back();
    int recent = 0;
    for (double swap : swaps)
        recent += (swap <= t && t - swap < 0.7) ? 1 : 0;
    // With four or fewer recent swaps, the size of 4 below would not show that older ripples are
    // dropped.
    ASSERT_GE(recent, 5);
    const auto late = ripples(t, body);
    ASSERT_EQ(late.size(), 4u);
    EXPECT_NEAR(late.back().radius, 0.32 * body, 1e-9); // the newest last
    EXPECT_GT(late.front().radius, late.back().radius);
}

TEST(EvolutionLight, ShockRingRunsStrictlyInsideItsWindow)
{
    EXPECT_FALSE(shockRing(7.7, wideScreen));
    EXPECT_FALSE(shockRing(8.95, wideScreen));
    const auto ring = shockRing(7.7 + 0.625, wideScreen);
    ASSERT_TRUE(ring);
    // The ring lives for 1.25 s, so this is its halfway point. It has already covered 0.875 of its
    // way, 1 - 0.5 cubed, which means that it starts fast and slows down.
    EXPECT_NEAR(ring->radius, 0.875 * 0.62 * std::hypot(1440.0, 900.0), 1e-9);
    EXPECT_NEAR(ring->opacity, 0.375, 1e-12);
    EXPECT_NEAR(ring->lineWidth, 14, 1e-12);
}

TEST(EvolutionLight, SparksBurstFallAndFade)
{
    EXPECT_TRUE(sparks(7.9, centre, body).empty());
    EXPECT_TRUE(sparks(11.1, centre, body).empty());
    EXPECT_TRUE(sparks(12, centre, body).empty());
    const auto early = sparks(8.0, centre, body);
    ASSERT_EQ(early.size(), 72u);
    for (std::size_t i = 0; i < early.size(); ++i)
        EXPECT_EQ(early[i].white, i % 3 == 0) << i;
    // Each spark fades out by the end of its own life, at most 3.2 s.
    const auto fading = sparks(10.5, centre, body);
    // Sparks past their life are left out of the list, so an index stands for the same spark only
    // while the full 72 are there, as at 8.0 and 8.9.
    EXPECT_GT(fading.size(), 0u);
    EXPECT_LT(fading.size(), 72u);
    // They fall: a spark's drop below its outward path grows with time.
    const auto later = sparks(8.9, centre, body);
    ASSERT_EQ(later.size(), 72u);
    // On a straight path the change in y would be the change in x times the tangent of the spark's
    // angle, which is drawn from trait(0, 7). Since y grows downwards, anything above that is the
    // fall.
    EXPECT_GT(later[0].position.y - early[0].position.y,
              (later[0].position.x - early[0].position.x) * std::tan(2 * std::numbers::pi * trait(0, 7)));
}

TEST(EvolutionLight, StarHasInnerVerticesAtAThirdOfItsRadius)
{
    const auto star = starVertices({100, 50}, 10, 0);
    EXPECT_NEAR(star[0].x, 110, 1e-12);
    EXPECT_NEAR(star[0].y, 50, 1e-12);
    // Vertices are 45 degrees apart, so the third is a quarter turn from the first; odd ones are
    // the inner ones.
    EXPECT_NEAR(star[2].y, 60, 1e-12); // pointing down
    EXPECT_NEAR(std::hypot(star[1].x - 100, star[1].y - 50), 3.2, 1e-12);
    EXPECT_NEAR(std::hypot(star[7].x - 100, star[7].y - 50), 3.2, 1e-12);
}
