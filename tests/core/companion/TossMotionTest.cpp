/*
 * Drives the companion's toss physics in virtual time and checks where it goes, how it feels and
 * what it plays. Some tests call step() themselves, which moves the companion but not the clock;
 * others advance the clock and let the pacer do the stepping. A flight starts with launch, hop or
 * letGo and ends at rest on the floor, after which a short ease leads to the settled state. Sounds
 * go to a fake that records them, so their order, volume and delay can be read back.
 */
#include "core/companion/TossMotion.h"
#include "support/VirtualTime.h"
#include "support/fakes/FakeEffectSounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace quellora;
using namespace quellora::testing;

namespace {

struct TossFixture : ::testing::Test {
    // The random source ignores its lower bound and returns the upper one times randomFraction, so
    // a test picks the outcome by setting that field. The last callback counts touches.
    TossFixture()
        : motion({time, &sounds, [this] { return uptime(); }, [this](double, double high) { return high * randomFraction; },
                  [this] { ++touches; }})
    {
        // Positions are those of the centre, so with a radius of 50 it can move between 50 and 750
        // across, and it rests on the floor at 550.
        motion.room = {0, 0, 800, 600};
        motion.radius = 50;
    }

    // Seconds since boot: well past the first boop's guard.
    double uptime() const
    {
        return 100 + static_cast<double>((time.now() - start).count()) / 1000.0;
    }

    // Steps by hand as the self-test does; true once at rest.
    int stepUntilRest(int limit, double dt = 1.0 / 60, bool sound = false)
    {
        // Returns the number of the step that reached rest, counted from 1, or -1 when the limit
        // runs out first.
        for (int k = 1; k <= limit; ++k) {
            motion.step(dt, sound);
            if (motion.resting())
                return k;
        }
        return -1;
    }

    // Members are built in this order, and motion is handed the clock and the address of the
    // sounds, so it has to stay below them. It is also destroyed before them.
    const TimePoint start = TimePoint(Millis(1'000'000));
    VirtualTime time{start};
    FakeEffectSounds sounds;
    double randomFraction = 0.5;
    int touches = 0;
    TossMotion motion;
};

TEST_F(TossFixture, ThrowBouncesAndComesToRestInsideTheRoom)
{
    motion.place({400, 200});
    motion.launch({2400, -1600}, false);
    EXPECT_DOUBLE_EQ(motion.spin(), 2400.0 / 50 * 0.35);
    int steps = 0;
    for (; steps < 1800 && !motion.resting(); ++steps) {
        motion.step(1.0 / 60, false);
        ASSERT_GE(motion.position().x, 49.99);
        ASSERT_LE(motion.position().x, 750.01);
        ASSERT_LE(motion.position().y, 550.01);
    }
    EXPECT_TRUE(motion.resting());
    EXPECT_GE(motion.bounces(), 2);
    EXPECT_NEAR(motion.position().y, 550, 0.5);
    EXPECT_TRUE(sounds.played.empty());
}

TEST_F(TossFixture, ShortDropLandsWithoutABounce)
{
    motion.place({400, 540});
    motion.launch({0, 0}, false);
    const int steps = stepUntilRest(120);
    EXPECT_GT(steps, 0);
    EXPECT_LT(motion.bounces(), 2);
}

TEST_F(TossFixture, FloorContactBouncesOnlyAbove150)
{
    struct Case {
        double vy;
        bool bounces;
    };
    for (const Case c : {Case{100, false}, Case{400, true}}) {
        TossMotion drop({time, &sounds, [this] { return uptime(); }, {}, {}});
        drop.room = {0, 0, 800, 600};
        drop.radius = 50;
        // A tenth above the floor, so a single step is enough to reach it at either speed.
        drop.place({400, 549.9});
        drop.launch({300, c.vy}, false);
        drop.step(1.0 / 60, true);
        // Gravity acts before the contact is handled, so the rebound is 0.55 of the speed
        // including this step's pull. Sideways, one step of drag and the floor's 0.85 turn 300
        // into 254.49.
        const double landing = c.vy + TossMotion::gravity / 60;
        if (c.bounces) {
            EXPECT_EQ(drop.bounces(), 1);
            EXPECT_NEAR(drop.velocity().dy, -0.55 * landing, 1e-9);
            EXPECT_NEAR(drop.velocity().dx, 0.85 * 300 * (1 - 0.12 / 60), 1e-9);
            ASSERT_EQ(sounds.played.size(), 1u);
            // Counted before its impact: the first floor bounce boops the second sound.
            EXPECT_EQ(sounds.played[0].sound, AppSound::boop2);
        } else {
            EXPECT_EQ(drop.bounces(), 0);
            EXPECT_EQ(drop.velocity().dy, 0);
            EXPECT_TRUE(sounds.played.empty());
        }
        // Both cases record into the same fake, so the next one has to start from an empty list.
        sounds.played.clear();
    }
}

TEST_F(TossFixture, HardHitsAreGrumpyForAWhileAndBoopOnce)
{
    // Ten away from the left stop at 50, and the first step covers 3000 / 60 = 50, so it hits the
    // wall at once.
    motion.place({60, 300});
    motion.launch({-3000, 0}, false);
    motion.step(1.0 / 60, true);
    EXPECT_EQ(motion.mood(), DuzavMood::unimpressed);
    ASSERT_EQ(sounds.played.size(), 2u);
    EXPECT_EQ(sounds.played[0].sound, AppSound::boop1);
    EXPECT_FLOAT_EQ(sounds.played[0].volume, 0.9f);
    EXPECT_EQ(sounds.played[1].sound, AppSound::grumpy);
    EXPECT_EQ(sounds.played[1].after, Millis(120));
    // A second hit right after plays nothing more.
    motion.launch({-3000, 0}, false);
    // Stepping by hand has not moved the clock, so this hit comes at the very same moment as the
    // first.
    motion.place({60, 300});
    motion.launch({-3000, 0}, false);
    motion.step(1.0 / 60, true);
    EXPECT_EQ(sounds.played.size(), 2u);
    // Still unimpressed 1.4 s on; calm at the first step after that.
    time.advance(Millis(1400));
    motion.step(1.0 / 60, false);
    EXPECT_EQ(motion.mood(), DuzavMood::unimpressed);
    time.advance(Millis(10));
    motion.step(1.0 / 60, false);
    EXPECT_EQ(motion.mood(), std::nullopt);
}

TEST_F(TossFixture, RestingEasesUprightThenSettles)
{
    int notified = 0;
    auto connection = motion.changed.connect([&] { ++notified; });
    // Rolls along the floor until friction stops it.
    motion.place({400, 550});
    motion.launch({1200, 0}, false);
    double rolled = 0;
    for (int k = 0; k < 600 && !motion.resting(); ++k) {
        // Taken before the step, because the step that brings it to rest also turns it upright.
        // More than half a turn was rolled, so the nearest upright angle is one whole turn and not
        // 0.
        rolled = motion.angle();
        motion.step(1.0 / 60, false);
    }
    ASSERT_TRUE(motion.resting());
    // Upright by the nearest whole turn.
    const double turn = 2 * std::numbers::pi;
    EXPECT_GT(std::abs(rolled), turn / 2);
    EXPECT_NEAR(motion.angle(), turn, 1e-9);
    EXPECT_NEAR(std::remainder(motion.angle(), turn), 0, 1e-9);
    EXPECT_LE(std::abs(motion.angle() - rolled), turn / 2);
    EXPECT_EQ(motion.easeNext, 0.4);
    EXPECT_FALSE(motion.settled());
    time.advance(Millis(449));
    EXPECT_FALSE(motion.settled());
    time.advance(Millis(1));
    EXPECT_TRUE(motion.settled());
    // Once the ease is over the whole turn is dropped; it looks the same as 0, and the next roll
    // starts from there.
    EXPECT_EQ(motion.angle(), 0);
    EXPECT_GT(notified, 0);
}

TEST_F(TossFixture, HopOnlyFromRest)
{
    motion.place({400, 300});
    motion.hop();
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(motion.velocity(), TossMotion::Vector{});
    // Being placed on the floor is not yet rest: the launch and the step are what bring the
    // companion there, and a hop needs it.
    motion.place({400, 550});
    motion.launch({0, 0}, false);
    motion.step(1.0 / 60, false);
    ASSERT_TRUE(motion.resting());
    // Picks the top of the sideways range, 260; the default of 0.5 would give 130.
    randomFraction = 1.0;
    motion.hop();
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(motion.velocity(), (TossMotion::Vector{260, -760}));
    EXPECT_DOUBLE_EQ(motion.spin(), 260.0 / 50 * 0.4);
    EXPECT_EQ(motion.mood(), DuzavMood::happy);
    EXPECT_TRUE(motion.pacing());
    motion.stop();
}

TEST_F(TossFixture, ThrowTakesTheLastPointerMovesAndIsCapped)
{
    motion.place({400, 300});
    motion.hold();
    EXPECT_TRUE(motion.held());
    EXPECT_EQ(motion.mood(), DuzavMood::happy);
    // Held: steps do nothing.
    motion.step(1.0 / 60, false);
    EXPECT_EQ(motion.position(), (design::Point{400, 300}));
    // Moves older than 0.08 s are forgotten.
    time.advance(Millis(200));
    motion.follow({410, 300});
    time.advance(Millis(50));
    motion.follow({460, 300});
    // The two remaining moves are 50 apart in 0.05 s, which makes 1000. Had the grab at 400 still
    // counted, it would be 60 in 0.25 s, or 240.
    motion.letGo();
    EXPECT_FALSE(motion.held());
    EXPECT_NEAR(motion.velocity().dx, 1000, 1e-6);
    EXPECT_TRUE(motion.pacing());

    motion.hold();
    time.advance(Millis(10));
    motion.follow({5000, 300});
    time.advance(Millis(10));
    // The pointer left the room: the companion stays inside.
    EXPECT_EQ(motion.position(), (design::Point{750, 300}));
    motion.follow({750, -4000});
    motion.letGo();
    // The cap holds for the length of the velocity, not for each axis on its own.
    EXPECT_NEAR(std::hypot(motion.velocity().dx, motion.velocity().dy), TossMotion::maxThrow, 1e-6);

    // One sample only: the companion simply drops.
    motion.hold();
    motion.letGo();
    EXPECT_EQ(motion.velocity(), TossMotion::Vector{});
    motion.stop();
}

TEST_F(TossFixture, PacerRunsUntilRest)
{
    motion.place({400, 200});
    motion.hold();
    motion.letGo();
    EXPECT_TRUE(motion.pacing());
    // The pacer runs on the virtual clock, so advancing it is what makes the steps happen here. It
    // stops by itself once the companion has settled.
    for (int k = 0; k < 600 && !motion.settled(); ++k)
        time.advance(Millis(16));
    EXPECT_TRUE(motion.resting());
    EXPECT_TRUE(motion.settled());
    EXPECT_FALSE(motion.pacing());
    EXPECT_NEAR(motion.position().y, 550, 0.5);
}

TEST_F(TossFixture, APausedFlightWaitsAndCarriesOnFromWhereItWas)
{
    motion.place({400, 200});
    motion.hold();
    motion.letGo();
    for (int k = 0; k < 5; ++k)
        time.advance(Millis(16));
    motion.pause();
    EXPECT_FALSE(motion.pacing());
    const design::Point waiting = motion.position();
    time.advance(Millis(5000));
    EXPECT_EQ(motion.position(), waiting);
    motion.resume();
    EXPECT_TRUE(motion.pacing());
    time.advance(Millis(16));
    EXPECT_GT(motion.position().y, waiting.y);
    for (int k = 0; k < 600 && !motion.settled(); ++k)
        time.advance(Millis(16));
    EXPECT_TRUE(motion.settled());

    // Nothing was moving: nothing to carry on, and a grab in between wins.
    motion.pause();
    motion.resume();
    EXPECT_FALSE(motion.pacing());
    // This hop works because the flight above has ended at rest; it gives the pause something to
    // interrupt before the grab.
    motion.hop();
    motion.pause();
    motion.hold();
    motion.resume();
    EXPECT_FALSE(motion.pacing());
}

TEST_F(TossFixture, FlyingHomeClearsTheMoodAndEases)
{
    std::vector<std::pair<design::Point, double>> placements;
    motion.onMove = [&] { placements.emplace_back(motion.position(), motion.angle()); };
    motion.place({300, 300});
    motion.hold();
    // Drops the reports made so far, so that the count below covers the flight home alone.
    placements.clear();
    motion.fly({100, 120});
    EXPECT_EQ(motion.mood(), std::nullopt);
    EXPECT_EQ(motion.easeNext, 0.55);
    ASSERT_EQ(placements.size(), 2u);
    // The start is reported first and the target right after it, with no time passing. The
    // position jumps, and easeNext holds the 0.55 s that the move between the two should take on
    // screen.
    EXPECT_EQ(placements[0], std::make_pair(design::Point{300, 300}, 0.0));
    EXPECT_EQ(placements[1], std::make_pair(design::Point{100, 120}, 0.0));
}

} // namespace
