/*
 * These tests check how a companion's state becomes numbers to draw: its size, its face and
 * colours, and its motion over time. Stage picks a row of a fixed form table, mood and the wilted
 * flag pick the look, and the time passed in drives breathing, beat, blinks and riders. The motion
 * functions take time as an argument and need no clock, so each test asks for an exact moment.
 * Still and moving companions are tested apart, because a still one must give the same picture at
 * whatever time it is asked.
 */
#include "core/companion/Duzav.h"
#include "core/companion/DuzavLook.h"
#include "core/companion/DuzavMotion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace quellora;
using namespace quellora::companion;
using Face = Duzav::Face;

namespace {

// The stage is stored as given, even outside 0 to 7, so tests can use this to reach the clamping
// in the form lookup.
Duzav at(int stage, DuzavMood mood = DuzavMood::natural)
{
    Duzav duzav;
    duzav.stage = stage;
    duzav.mood = mood;
    return duzav;
}

TEST(DuzavForms, BodyRadiusFollowsTheSizeRule)
{
    Duzav duzav = at(3);
    // Without fills the body keeps a small share of the canvas, 24.5 of 200; with fills the figure
    // grows to about 43.18.
    EXPECT_DOUBLE_EQ(duzav.bodyRadius(200, 200), 24.5);
    duzav.fills = true;
    EXPECT_NEAR(duzav.bodyRadius(200, 200), 43.18, 0.01);
    // The whole figure is fitted, so the legendary body is smaller than the bloom's.
    Duzav bloom = at(4);
    Duzav legendary = at(7);
    bloom.fills = legendary.fills = true;
    EXPECT_LT(legendary.bodyRadius(200, 200), bloom.bodyRadius(200, 200));
    // The shorter side rules.
    EXPECT_DOUBLE_EQ(duzav.bodyRadius(400, 200), duzav.bodyRadius(200, 200));
    EXPECT_EQ(duzav.bodyRadius(0, 200), 0);
    // NaN needs its own check: each ordered comparison with it is false, so a plain test for a
    // side of zero or less would let it through.
    EXPECT_EQ(duzav.bodyRadius(std::nan(""), 200), 0);
}

TEST(DuzavForms, StagesOutsideTheRangeUseTheNearestRow)
{
    EXPECT_EQ(Duzav::row(-3), 0);
    EXPECT_EQ(Duzav::row(8), 7);
    EXPECT_EQ(Duzav::row(1000), 7);
    // Addresses are compared, not contents: the lookup must return the table's own row, which
    // outlives the temporary companion.
    EXPECT_EQ(&at(-1).form(), &Duzav::forms()[0]);
    EXPECT_EQ(&at(9).form(), &Duzav::forms()[7]);
}

TEST(DuzavForms, RidersMoveFromTheOrbitStageUnlessWilted)
{
    // The range runs one past the table at both ends. Stage -1 acts as 0 and has no moving riders,
    // while 8 acts as 7 and has them.
    for (int stage = -1; stage <= 8; ++stage) {
        Duzav duzav = at(stage);
        EXPECT_EQ(duzav.movesRiders(), stage >= 3) << stage;
        duzav.wilted = true;
        EXPECT_FALSE(duzav.movesRiders()) << stage;
    }
    // Every rider runs on one of its own form's orbits.
    for (const auto& form : Duzav::forms())
        for (const auto& rider : form.riders)
            EXPECT_LT(static_cast<std::size_t>(rider.orbit), form.orbits.size());
}

TEST(DuzavLook, WiltingWinsOverEveryMood)
{
    Duzav duzav = at(7, DuzavMood::asleep);
    // The mood is left asleep on purpose. Wilting must override its face, palette and droop and
    // suppress the sleep letters, while the figure still counts as dormant.
    duzav.wilted = true;
    const auto look = deriveLook(duzav, 200, 200, 0);
    EXPECT_EQ(look.face, Face::wilted);
    EXPECT_EQ(look.palette, Duzav::ash);
    EXPECT_EQ(look.glowColour, 0xAAA096u);
    EXPECT_DOUBLE_EQ(look.glowStrength, 0.08);
    EXPECT_DOUBLE_EQ(look.crestDroop, 1.0);
    EXPECT_DOUBLE_EQ(look.energy, 0.72);
    EXPECT_TRUE(look.dormant);
    EXPECT_FALSE(look.sleepLetters);
}

TEST(DuzavLook, MoodsByNightAndByDay)
{
    struct Case {
        DuzavMood mood;
        bool daylight;
        Face face;
        Duzav::Palette palette;
        std::uint32_t glowColour;
        double glowStrength;
        double droop;
        double energy;
        bool sleepLetters;
    };
    // Expected glows are computed from this form's own halo, so the table holds if the halo is
    // retuned; the added 0.24 and the daylight factor of 1.5 are what is being tested.
    const Duzav::Form& corona = Duzav::forms()[5];
    // Daylight acts differently by mood. The natural one changes glow colour and strength, whereas
    // the sleeper keeps its fixed 0.12 glow but regains the gold palette and full energy.
    const Case cases[] = {
        {DuzavMood::natural, false, Face::open, Duzav::gold, 0xFF963C, corona.halo + 0.24, 0, 1, false},
        {DuzavMood::natural, true, Face::open, Duzav::gold, 0xFFF6DC, (corona.halo + 0.24) * 1.5, 0, 1, false},
        {DuzavMood::asleep, false, Face::asleep, Duzav::ember, 0xFF963C, 0.12, 0.9, 0.72, true},
        {DuzavMood::asleep, true, Face::asleep, Duzav::gold, 0xFF963C, 0.12, 0.9, 1, true},
        {DuzavMood::waking, false, Face::yawn, Duzav::gold, 0xFF963C, corona.halo + 0.24, 0.45, 1, false},
        {DuzavMood::unimpressed, false, Face::side, Duzav::gold, 0xFF963C, corona.halo + 0.24, 0.3, 1, false},
        {DuzavMood::watching, false, Face::watch, Duzav::gold, 0xFF963C, corona.halo + 0.24, 0, 1, false},
        {DuzavMood::sigh, false, Face::sigh, Duzav::gold, 0xFF963C, corona.halo + 0.24, 0.55, 1, false},
        {DuzavMood::proud, false, Face::proud, Duzav::gold, 0xFF963C, corona.halo + 0.24, 0, 1, false},
        {DuzavMood::happy, false, Face::happy, Duzav::gold, 0xFF963C, corona.halo + 0.24, 0, 1, false},
    };
    for (const Case& c : cases) {
        Duzav duzav = at(5, c.mood);
        duzav.daylight = c.daylight;
        const auto look = deriveLook(duzav, 100, 100, 0);
        const auto label = ::testing::Message() << "mood " << static_cast<int>(c.mood) << " day " << c.daylight;
        EXPECT_EQ(look.face, c.face) << label;
        EXPECT_EQ(look.palette, c.palette) << label;
        EXPECT_EQ(look.glowColour, c.glowColour) << label;
        EXPECT_DOUBLE_EQ(look.glowStrength, c.glowStrength) << label;
        EXPECT_DOUBLE_EQ(look.crestDroop, c.droop) << label;
        EXPECT_DOUBLE_EQ(look.energy, c.energy) << label;
        EXPECT_EQ(look.sleepLetters, c.sleepLetters) << label;
        // In these cases, none of them wilted, sleep alone makes the figure dormant.
        EXPECT_EQ(look.dormant, c.mood == DuzavMood::asleep) << label;
    }
}

TEST(DuzavLook, GazeIsAskedOnlyWhileTheFaceFollowsIt)
{
    // The count shows how often the callback is used, which the resulting look cannot: a gaze that
    // was asked for and then discarded would still give the point 0, 0.
    int calls = 0;
    auto counting = [&calls] {
        ++calls;
        return design::Point{1, 0};
    };
    // A still watching companion does not follow the gaze.
    Duzav watching = at(3, DuzavMood::watching);
    watching.gaze = counting;
    EXPECT_EQ(deriveLook(watching, 100, 100, 0).look, (design::Point{0, 0}));
    EXPECT_EQ(calls, 0);
    // Moving, it follows at 2.2 times, asking once.
    watching.time = 1.0;
    EXPECT_EQ(deriveLook(watching, 100, 100, 1.0).look, (design::Point{2.2, 0}));
    EXPECT_EQ(calls, 1);
    // The beat follows it only while its eyes are open.
    Duzav lively = at(1);
    lively.lively = true;
    // Being animated is enough to make it move; no time is set on this one, unlike the watching
    // companion above.
    lively.animated = true;
    lively.gaze = counting;
    EXPECT_EQ(deriveLook(lively, 100, 100, 1.0).look, (design::Point{1, 0}));
    EXPECT_EQ(calls, 2);
    // At 9 s the beat has the eyes closed, so the gaze is not asked and the count stays at 2.
    EXPECT_EQ(deriveLook(lively, 100, 100, 9.0).look, (design::Point{0, 0}));
    EXPECT_EQ(calls, 2);
    // Wilted never looks anywhere.
    watching.wilted = true;
    deriveLook(watching, 100, 100, 1.0);
    EXPECT_EQ(calls, 2);
}

TEST(DuzavLook, StillPicturesNeitherBreatheNorBeat)
{
    Duzav duzav = at(3);
    duzav.lively = true;
    // Neither animated nor given a time, it is still. The radius is then the plain 24.5, with no
    // breathing factor, and lively alone starts no beat.
    const auto still = deriveLook(duzav, 200, 200, 0);
    EXPECT_FALSE(still.moving);
    EXPECT_FALSE(still.beat.has_value());
    EXPECT_DOUBLE_EQ(still.R, 24.5);
    EXPECT_DOUBLE_EQ(still.crestDroop, 0);
    // Lively in another mood: no beat and no hop.
    duzav.animated = true;
    duzav.mood = DuzavMood::happy;
    const auto happy = deriveLook(duzav, 200, 200, 8.8);
    EXPECT_FALSE(happy.beat.has_value());
    EXPECT_DOUBLE_EQ(happy.centre.y, 100);
    // In the natural mood the beat's hop lifts the centre.
    duzav.mood = DuzavMood::natural;
    const auto hopping = deriveLook(duzav, 200, 200, 8.8);
    ASSERT_TRUE(hopping.beat.has_value());
    // Screen y grows downwards, so a hop is subtracted. It is measured in body radii and must be
    // scaled by R before it moves the centre.
    EXPECT_NEAR(hopping.centre.y, 100 - hopping.beat->hop * hopping.R, 1e-9);
    // At 8.8 s the hop is 0.13 * sin(pi * 0.2 / 0.45), about 0.128, close to its peak.
    EXPECT_GT(hopping.beat->hop, 0.1);
}

TEST(DuzavMotion, IdleBeatThroughItsCycle)
{
    struct Case {
        Face natural;
        bool drowsy;
        double t;
        Beat expected;
    };
    // Four whole cycles of 13 s. Starting from 52 shows that only the remainder counts: n + 9.5
    // must act like 9.5.
    const double n = 13 * 4;
    // Times sit on both sides of a window's edge: 11.39 is still happy and 11.45 is back to the
    // natural face. For the negative rows the remainder keeps its sign, so -17 gives -4 and not 9,
    // and falls in no window.
    const Case cases[] = {
        {Face::curious, false, n + 9.5, {Face::happy, false, 0}},
        {Face::curious, false, n + 11.39, {Face::happy, false, 0}},
        {Face::curious, false, n + 11.45, {Face::curious, true, 0}},
        {Face::curious, false, n + 8.5, {Face::curious, true, 0}},
        {Face::curious, true, n + 9.0, {Face::yawn, false, 0}},
        {Face::happy, false, n + 1, {Face::open, true, 0}},
        {Face::calm, false, n + 1, {Face::calm, true, 0}},
        {Face::newborn, false, n + 5, {Face::newborn, false, 0}},
        {Face::serene, true, n + 12.1, {Face::yawn, false, 0}},
        {Face::serene, false, n + 12.2, {Face::open, true, 0}},
        // Negative remainders never reach a window.
        {Face::curious, false, -13 * 2 + 9.0, {Face::curious, true, 0}},
        {Face::newborn, false, -6.0, {Face::open, true, 0}},
    };
    for (const Case& c : cases) {
        const Beat actual = beat(c.natural, c.drowsy, c.t);
        EXPECT_EQ(actual.face, c.expected.face) << c.t;
        EXPECT_EQ(actual.eyesOpen, c.expected.eyesOpen) << c.t;
        EXPECT_NEAR(actual.hop, c.expected.hop, 1e-9) << c.t;
    }
    // The hop starts at 8.6 and lasts 0.45 s. Halfway, 0.225 s in, the sine is 1 and the hop
    // reaches its full 0.13.
    EXPECT_NEAR(beat(Face::curious, false, n + 8.6 + 0.225).hop, 0.13, 1e-9);
    EXPECT_NEAR(beat(Face::curious, false, n + 8.8).hop, 0.13 * std::sin(std::numbers::pi * 0.2 / 0.45), 1e-9);
}

TEST(DuzavMotion, BlinksOnThreeRhythms)
{
    // No time means a still picture, whose eyes are fully open.
    EXPECT_EQ(eyeOpenness(std::nullopt), 1);
    // A blink at 1.95 returns 3.7 s later, and 4.15, 6.05 and 6.3 catch the other blinks. The
    // values between them must be fully open again, and a negative time does not blink.
    const std::pair<double, double> cases[] = {
        {1.95, 0.1}, {2.02, 1}, {3.7 + 1.95, 0.1}, {4.15, 0.1}, {6.05, 0.1}, {6.2, 1}, {6.3, 0.1}, {6.4, 1}, {-1.95, 1},
    };
    for (const auto& [t, openness] : cases)
        EXPECT_EQ(eyeOpenness(t), openness) << t;
}

TEST(DuzavMotion, RidersRunOnTheirOrbits)
{
    // A still stage-3 companion of radius 1: the star at its starting angle.
    const auto placed = placeRiders(Duzav::forms()[3], 1.0, {0, 0}, 0);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_NEAR(placed[0].centre.x, 1.66, 0.01);
    EXPECT_NEAR(placed[0].centre.y, -0.36, 0.01);
    EXPECT_TRUE(placed[0].star);
    EXPECT_DOUBLE_EQ(placed[0].radius, 0.2);
    // The raised right end of that orbit.
    const auto end = orbitPoint({0, 0}, 1.8, 0.54, 0);
    // The end stays about 1.8 from the centre, as 1.71 and 0.57 are the legs of that length tilted
    // by some 18 degrees. The negative y means raised.
    EXPECT_NEAR(end.x, 1.71, 0.01);
    EXPECT_NEAR(end.y, -0.57, 0.01);
    // One revolution takes 24, 36, 48 and 51 s for the legendary riders.
    const auto& riders = Duzav::forms()[7].riders;
    // One entry per rider, in table order; a rider added to the form needs a period here too.
    // After one period the angle has grown by a full turn from where the rider started.
    const double periods[] = {24, 36, 48, 51};
    for (std::size_t i = 0; i < riders.size(); ++i)
        EXPECT_NEAR(riderAngle(riders[i], static_cast<int>(i), periods[i]) - riders[i].at, 2 * std::numbers::pi, 1e-9);
}

TEST(DuzavMotion, RiderPlacementsForTheLiveLayer)
{
    Duzav duzav = at(7);
    // Neither animated nor timed: the t passed in still moves them.
    const auto early = riderPlacements(duzav, 300, 200, 0);
    const auto later = riderPlacements(duzav, 300, 200, 5);
    ASSERT_EQ(early.size(), 4u);
    EXPECT_NE(early[0].centre, later[0].centre);
    // Breathing always applies; the centre is the canvas centre.
    const double R = duzav.bodyRadius(300, 200) * breathing(5);
    // The canvas of 300 by 200 has its centre at 150, 100. The result must equal a direct
    // placement with the breathing radius, so this layer lines up with the body.
    EXPECT_EQ(later, placeRiders(duzav.form(), R, {150, 100}, 5));
    duzav.wilted = true;
    EXPECT_TRUE(riderPlacements(duzav, 300, 200, 5).empty());
    // Stage 2 lies below the orbit stage, so it has nothing to place, just like a wilted figure.
    EXPECT_TRUE(riderPlacements(at(2), 300, 200, 5).empty());
}

TEST(DuzavMotion, StillValuesAndTheReferenceClock)
{
    // The time of 123 s must have no effect when motion is off; the same holds for the 7 and 3
    // passed to the next two functions.
    const auto letter = sleepLetter(1, 123, false);
    EXPECT_DOUBLE_EQ(letter.opacity, 0.624);
    EXPECT_DOUBLE_EQ(letter.dx, 1.1 + 0.38 + 0.12 * 0.4);
    EXPECT_DOUBLE_EQ(twinkleOpacity(2, 7, false), 0.85);
    EXPECT_EQ(flarePulse(3, false), 1);
    EXPECT_EQ(haloBob(0), 0);
    // Reference seconds are counted from 978,307,200 s after the TimePoint epoch. 1500 ms later
    // gives 1.5, so the fraction of a second is kept.
    EXPECT_EQ(referenceSeconds(TimePoint(Millis(978'307'200'000))), 0);
    EXPECT_EQ(referenceSeconds(TimePoint(Millis(978'307'201'500))), 1.5);
}

} // namespace
