/*
 * Pins the numbers behind the app's drawing and animation rules: star positions, star-shaped
 * outlines, wrapped chips, drifting clouds, sky gradients, progress bars and springs. Inputs are
 * plain sizes, fractions and times, and the results are compared with values worked out by hand,
 * so nothing is drawn. Most of the functions depend on their arguments alone. The star generator
 * and the spring carry state from one call to the next, so for them the order of calls is part of
 * what is tested.
 */
#include "core/design/AntiEscapeLevel.h"
#include "core/design/CloudDrift.h"
#include "core/design/DawnSky.h"
#include "core/design/FlowLayout.h"
#include "core/design/FourPointStar.h"
#include "core/design/ProgressFill.h"
#include "core/design/Spring.h"
#include "core/design/StarField.h"

#include <gtest/gtest.h>

#include <vector>

namespace quellora::design {
namespace {

// Each value is the previous one times 16807, modulo 2147483647: 117649 * 16807 = 1977326743 still
// fits, and the next product leaves 621132276. A changed seed or multiplier would move every star.
TEST(StarField, GeneratorStartsFromItsFixedSeed)
{
    StarSequence sequence;
    const std::uint64_t expected[] = {117649, 1977326743, 621132276, 452154665, 1566311569, 1143995257};
    for (auto value : expected)
        EXPECT_EQ(sequence.next(), value);
}

// The draw order is y, radius, opacity, x, four values per star. Swapping two draws would still
// give plausible stars but a different sky. For a 1000 by 500 canvas the first star lands near x
// 210.6, y 0.02, with radius about 1.32.
TEST(StarField, FirstStarComesFromTheFirstFourValues)
{
    std::vector<Star> stars;
    forEachStar(1000, 500, [&](const Star& star) { stars.push_back(star); });
    ASSERT_EQ(stars.size(), 150u);
    const double m = 2147483647.0;
    EXPECT_DOUBLE_EQ(stars[0].y, 117649 / m * 500 * 0.8);
    EXPECT_DOUBLE_EQ(stars[0].radius, 0.4 + 1977326743 / m);
    EXPECT_DOUBLE_EQ(stars[0].opacity, (0.25 + 0.55 * 621132276 / m) * (1 - stars[0].y / 500));
    EXPECT_DOUBLE_EQ(stars[0].x, 452154665 / m * 1000);
    // The second star continues from the fourth value.
    EXPECT_DOUBLE_EQ(stars[1].y, 1566311569 / m * 500 * 0.8);
    // Stars keep to the upper 80 percent of the height, here 0.8 * 500 = 400, and a draw between 0
    // and 1 is added to the smallest radius of 0.4.
    for (const auto& star : stars) {
        EXPECT_LE(star.y, 400.0);
        EXPECT_GE(star.radius, 0.4);
        EXPECT_LE(star.radius, 1.4);
    }
}

TEST(StarField, WiderCanvasSpreadsTheSameStars)
{
    std::vector<Star> narrow, wide;
    forEachStar(800, 600, [&](const Star& s) { narrow.push_back(s); });
    forEachStar(1600, 600, [&](const Star& s) { wide.push_back(s); });
    // Indexing both lists by the narrow one's size relies on the star count not shrinking when the
    // canvas widens. Only x scales with the width, so resizing sideways must not reshuffle the
    // stars or change their size.
    for (std::size_t i = 0; i < narrow.size(); ++i) {
        EXPECT_DOUBLE_EQ(wide[i].x, narrow[i].x * 2);
        EXPECT_DOUBLE_EQ(wide[i].y, narrow[i].y);
        EXPECT_DOUBLE_EQ(wide[i].radius, narrow[i].radius);
    }
}

TEST(StarField, LayerFadesWithTheGlow)
{
    EXPECT_DOUBLE_EQ(starLayerOpacity(0), 1.0);
    // These values fit 1 - 2.2 * glow, held at zero: 1 - 0.66 = 0.34 here, while 0.4546 lies just
    // past the zero point at 1 / 2.2.
    EXPECT_NEAR(starLayerOpacity(0.3), 0.34, 1e-12);
    EXPECT_DOUBLE_EQ(starLayerOpacity(0.4546), 0.0);
    EXPECT_DOUBLE_EQ(starLayerOpacity(1), 0.0);
}

TEST(FourPointStar, VerticesAlternateOuterAndInnerRadius)
{
    // In a 40 by 20 box the outer radius is half the shorter side, 10, around the centre (20, 10).
    // Vertices start at the top and run clockwise, so even indices are the tips and odd ones sit
    // on the diagonals at the inner radius 3.6. An empty box collapses every vertex onto its
    // origin.
    const auto v = fourPointStarVertices({0, 0, 40, 20});
    const Point c{20, 10};
    EXPECT_NEAR(v[0].x, 20, 1e-9);
    EXPECT_NEAR(v[0].y, 0, 1e-9);
    EXPECT_NEAR(v[2].x, 30, 1e-9);
    EXPECT_NEAR(v[4].y, 20, 1e-9);
    EXPECT_NEAR(v[6].x, 10, 1e-9);
    EXPECT_NEAR(v[1].x, c.x + 0.70710678 * 3.6, 1e-6);
    EXPECT_NEAR(v[1].y, c.y - 0.70710678 * 3.6, 1e-6);
    EXPECT_NEAR(v[5].x, c.x - 0.70710678 * 3.6, 1e-6);
    EXPECT_NEAR(v[5].y, c.y + 0.70710678 * 3.6, 1e-6);
    for (const auto& p : fourPointStarVertices({5, 7, 0, 0})) {
        EXPECT_NEAR(p.x, 5, 1e-12);
        EXPECT_NEAR(p.y, 7, 1e-12);
    }
}

TEST(FlowLayout, WrapsGreedilyAtTheProposedWidth)
{
    const std::vector<Size> chips{{120, 30}, {120, 30}, {50, 30}};
    // Two chips take 120 + 8 + 120 = 248; the third would need 306, so it wraps and the height
    // becomes 30 + 8 + 30 = 68. The reported width is the proposed 300, not the 248 in use.
    EXPECT_EQ(flowSize(chips, 300.0, 8), (Size{300, 68}));
    const auto corners = flowPlacement(chips, {0, 0, 300, 68}, 8);
    ASSERT_EQ(corners.size(), 3u);
    EXPECT_EQ(corners[0], (Point{0, 0}));
    EXPECT_EQ(corners[1], (Point{128, 0}));
    EXPECT_EQ(corners[2], (Point{0, 38}));
    // Without a width everything sits on one line.
    EXPECT_EQ(flowSize(chips, std::nullopt, 8), (Size{306, 30}));
}

TEST(FlowLayout, EdgeCases)
{
    EXPECT_EQ(flowSize({}, std::nullopt, 8), (Size{0, 0}));
    EXPECT_EQ(flowSize({}, 200.0, 8), (Size{200, 0}));
    // A chip wider than the width stays on the first line at the leading edge.
    EXPECT_EQ(flowSize({{400, 30}}, 300.0, 8), (Size{300, 30}));
    EXPECT_EQ(flowPlacement({{400, 30}}, {10, 20, 300, 30}, 8).front(), (Point{10, 20}));
    // Lines share their top; a later small chip never moves up into a gap.
    const std::vector<Size> chips{{100, 20}, {150, 40}, {100, 30}, {20, 10}};
    // 100 + 10 + 150 is exactly 260, which still fits on the first line. That line is as tall as
    // its tallest chip, so the next one starts at 40 + 10 = 50 and the total is 50 + 30 = 80.
    const auto corners = flowPlacement(chips, {0, 0, 260, 200}, 10);
    EXPECT_EQ(corners[1], (Point{110, 0}));
    EXPECT_EQ(corners[2], (Point{0, 50}));
    EXPECT_EQ(corners[3], (Point{110, 50}));
    EXPECT_EQ(flowSize(chips, 260.0, 10).height, 80);
}

TEST(CloudDrift, StartsWhereTheTablePlacesItAndWraps)
{
    const Size view{1080, 700};
    for (const auto& row : cloudTable) {
        const Rect frame = cloudFrame(row, view, 0);
        EXPECT_NEAR(frame.x, row.x * view.width, 1e-9);
        // The table's y places the cloud's reference height rather than the top of its frame, so
        // the offset scaled by the unit is added back before comparing.
        EXPECT_NEAR(frame.y + cloudReference.y * row.unit, row.y * view.height, 1e-9);
        EXPECT_NEAR(frame.width, 184 * row.unit, 1e-9);
        EXPECT_NEAR(frame.height, 92 * row.unit, 1e-9);
    }
    // About 258 s and 581 s for the fastest and slowest passes over 1080 points.
    EXPECT_NEAR(cloudPassSeconds(cloudTable[0], 1080), 258.3, 0.1);
    EXPECT_NEAR(cloudPassSeconds(cloudTable[5], 1080), 581.4, 0.1);

    // The cloud near the right edge leaves and comes back in from the left.
    const auto& row = cloudTable[3];
    // A pass runs from fully hidden on the left, x = -w, to x = view width, so its length is the
    // view width plus the cloud width. One second either side of the edge shows the jump between
    // those two ends.
    const double w = 184 * row.unit;
    const double toEdge = (view.width - row.x * view.width) / row.speed;
    EXPECT_NEAR(cloudFrame(row, view, toEdge - 1).x, view.width - row.speed, 1e-6);
    EXPECT_NEAR(cloudFrame(row, view, toEdge + 1).x, -w + row.speed, 1e-6);
    EXPECT_NEAR(cloudFrame(row, view, 10).x - cloudFrame(row, view, 0).x, 10 * row.speed, 1e-6);
    // One pass later everything repeats.
    EXPECT_NEAR(cloudFrame(row, view, cloudPassSeconds(row, view.width)).x, cloudFrame(row, view, 0).x, 1e-6);
}

TEST(CloudDrift, StartFractionNeverReachesAFullPass)
{
    // This start lies beyond the right edge, so its share of the pass would exceed 1 and is capped
    // at 0.999. A view of zero width reaches the same cap.
    const CloudRow farRight{1.5, 0.1, 1, 3, 1};
    EXPECT_DOUBLE_EQ(cloudStartFraction(farRight, 1000), 0.999);
    EXPECT_DOUBLE_EQ(cloudStartFraction(cloudTable[0], 0), 0.999);
}

TEST(DawnSky, StopsClimbWithProgressAndGlowFollowsIntensity)
{
    // The end stops stay at 0 and 1 while the five between them move to smaller locations, the
    // second from 0.2 to 0.08, for example. They must remain in ascending order.
    const auto night = dawnStopLocations(0);
    const std::array<double, 7> atNight{0, 0.2, 0.45, 0.65, 0.78, 0.9, 1};
    const std::array<double, 7> atMorning{0, 0.08, 0.27, 0.45, 0.60, 0.82, 1};
    const auto morning = dawnStopLocations(1);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_NEAR(night[i], atNight[i], 1e-12);
        EXPECT_NEAR(morning[i], atMorning[i], 1e-12);
    }
    EXPECT_DOUBLE_EQ(dawnLinearOpacity(0), 0.55);
    EXPECT_DOUBLE_EQ(dawnLinearOpacity(1), 0.9);
    EXPECT_EQ(dawnGlowCentre(0), (Point{0.5, 1}));
    EXPECT_NEAR(dawnGlowCentre(1).y, 0.4, 1e-12);
    EXPECT_EQ(dawnGlowOpacities(0), (std::array<double, 3>{0, 0, 0}));
    const auto full = dawnGlowOpacities(1);
    EXPECT_DOUBLE_EQ(full[0], 0.9);
    EXPECT_DOUBLE_EQ(full[1], 0.7);
    EXPECT_DOUBLE_EQ(full[2], 0.45);
}

TEST(ProgressFill, NeverVanishesAndNeverOverfills)
{
    // Progress is limited to the range 0 to 1, and the minimum of 4 has the last word: a track of
    // width 2 at half progress would give 1 but still yields 4.
    EXPECT_EQ(progressFillWidth(200, 0), 4);
    EXPECT_EQ(progressFillWidth(200, -0.5), 4);
    EXPECT_EQ(progressFillWidth(200, 0.5), 100);
    EXPECT_EQ(progressFillWidth(200, 1), 200);
    EXPECT_EQ(progressFillWidth(200, 3), 200);
    EXPECT_EQ(progressFillWidth(2, 0.5), 4);
}

TEST(Spring, CriticallyDampedSpringSettlesWithoutOvershoot)
{
    const SpringParameters spring{0.2, 1.0};
    SpringState state{0, 0};
    double t = 0;
    while (t < 1.0) {
        state = springStep(state, 1.0, 1.0 / 60, spring);
        // With a damping value of 1 the spring approaches its target from one side, so the small
        // margin covers rounding only.
        EXPECT_LE(state.value, 1.0 + 1e-12);
        t += 1.0 / 60;
    }
    EXPECT_TRUE(springSettled(state, 1.0));
    // One long step lands where many short ones do.
    SpringState stepped{0, 0};
    // Twelve steps of 0.01 must match a single step of 0.12. That holds only if each step solves
    // the motion exactly instead of approximating it, which keeps the animation independent of the
    // frame rate.
    for (int i = 0; i < 12; ++i)
        stepped = springStep(stepped, 1.0, 0.01, spring);
    EXPECT_NEAR(springStep({0, 0}, 1.0, 0.12, spring).value, stepped.value, 1e-9);
}

TEST(Spring, UnderdampedSpringOvershoots)
{
    SpringState state{0, 0};
    double peak = 0;
    for (int i = 0; i < 120; ++i) {
        // In theory a damping value of 0.5 peaks about 16 percent above the target, so asking for
        // 5 percent leaves room for peaks that fall between frames.
        state = springStep(state, 1.0, 1.0 / 60, {0.3, 0.5});
        peak = std::max(peak, state.value);
    }
    EXPECT_GT(peak, 1.05);
}

TEST(AntiEscapeLevel, RawValues)
{
    // Raw values run from 0 to 2 without gaps, and numbers on either side give an empty result
    // instead of the nearest level.
    EXPECT_EQ(antiEscapeLevelFromRaw(2), AntiEscapeLevel::hard);
    EXPECT_EQ(antiEscapeLevelFromRaw(0), AntiEscapeLevel::off);
    EXPECT_FALSE(antiEscapeLevelFromRaw(3));
    EXPECT_FALSE(antiEscapeLevelFromRaw(-1));
    EXPECT_EQ(allAntiEscapeLevels.size(), 3u);
    EXPECT_EQ(allAntiEscapeLevels[1], AntiEscapeLevel::standard);
    EXPECT_EQ(rawValue(AntiEscapeLevel::standard), 1);
}

} // namespace
} // namespace quellora::design
