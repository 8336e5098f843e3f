/*
 * Tests the aim round as a seeded state machine without a clock: targets are placed from a
 * SplitMix64 generator, and the round then changes through `shoot` and `expire`, which the tests
 * call when they choose. Single rules are checked on fixed seeds, while whole rounds are played
 * with `expectInvariants` called after every step. Exact positions depend on the number and order
 * of random draws, so one extra draw shifts what follows. Tables in `aimExamples` supply levels,
 * shots and miss costs.
 */
#include "core/missions/AimRound.h"

#include "core/missions/AimExamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace quellora {
namespace {

using Point = AimRound::Point;
using ShotKind = AimRound::Shot::Kind;

// Outside the field: judged by the round, never near a target.
constexpr Point nowhere{-50, -50};

AimRound freshRound(int difficulty, std::uint64_t seed = 7)
{
    return AimRound(AimRound::level(difficulty), AimRound::standardField, seed);
}

AimRound::Shot shootFirst(AimRound& round)
{
    return round.shoot(round.targets().front().point);
}

// `times` must stay below the goal, because the finishing shot is of kind done and not hit. A
// failed ASSERT leaves this helper but not the calling test.
void hitTimes(AimRound& round, int times)
{
    for (int i = 0; i < times; ++i)
        ASSERT_EQ(shootFirst(round).kind, ShotKind::hit);
}

void expectInvariants(const AimRound& round)
{
    const AimRound::Level& level = round.level();
    ASSERT_GE(round.hits(), 0);
    ASSERT_LE(round.hits(), level.goal);
    // The field holds its full number until fewer hits are missing. On level 5, with a goal of 26
    // and three together, 24 hits leave two targets; a finished round has none.
    const auto wanted = static_cast<std::size_t>(std::min(level.goal - round.hits(), level.together));
    ASSERT_EQ(round.targets().size(), wanted);
    // The centre keeps half a diameter from the edges, so the whole circle lies inside the field.
    // Ids never run ahead of `shown`, the count of targets placed so far.
    for (const auto& target : round.targets()) {
        const double r = level.diameter / 2;
        EXPECT_GE(target.point.x - r, 0);
        EXPECT_GE(target.point.y - r, 0);
        EXPECT_LE(target.point.x + r, round.field().width);
        EXPECT_LE(target.point.y + r, round.field().height);
        EXPECT_LE(target.id, round.shown());
    }
}

TEST(SplitMix64, ProducesThePublishedSequence)
{
    SplitMix64 zero{0};
    EXPECT_EQ(zero.next(), 0xE220A8397B1DCDAFull);

    SplitMix64 random{1234567};
    const std::vector<std::uint64_t> expected = {6457827717110365317ull, 3203168211198807973ull,
                                                 9817491932198370423ull, 4593380528125082431ull,
                                                 16408922859458223821ull};
    for (std::uint64_t value : expected)
        EXPECT_EQ(random.next(), value);
}

TEST(SplitMix64, UnitTakesTheTop53BitsAndAdvancesOneStep)
{
    SplitMix64 random{0};
    SplitMix64 twin{0};
    // 53 bits are what a double holds exactly. Scaled by 2^-53 the largest result is (2^53 - 1) /
    // 2^53, so 1.0 cannot come out.
    EXPECT_EQ(random.unit(), static_cast<double>(0xE220A8397B1DCDAFull >> 11) * 0x1.0p-53);
    twin.next();
    EXPECT_EQ(random, twin);

    SplitMix64 many{99};
    for (int i = 0; i < 1000; ++i) {
        const double u = many.unit();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}

TEST(AimLevels, TableAndClamping)
{
    for (const auto& example : aimExamples::levels) {
        SCOPED_TRACE(example.name);
        EXPECT_EQ(AimRound::level(example.difficulty), example.level);
    }
    // The formula gives 8, 12, 16 and 20. Level 5 stays out of the loop because its goal is 26,
    // not 24.
    for (int d = 1; d <= 4; ++d)
        EXPECT_EQ(AimRound::level(d).goal, 4 * d + 4);

    EXPECT_EQ(AimRound::level(0), AimRound::level(1));
    EXPECT_EQ(AimRound::level(-3), AimRound::level(1));
    EXPECT_EQ(AimRound::level(9), AimRound::level(5));
}

// Fixed seeds give these exact first targets and generator states; the
// self-test replays the same draws, so a change here breaks it.
TEST(AimRound, FixedSeedsPlaceTheFirstTargetsExactly)
{
    struct Case {
        int difficulty;
        std::uint64_t seed;
        std::vector<AimRound::Target> targets;
        std::uint64_t stateAfter;
    };
    // Hexadecimal floating point names a double exactly and the comparison is strict, so even
    // regrouped arithmetic that changes the last bit fails here.
    const std::vector<Case> cases = {
        {1, 0, {{1, {0x1.bfdb30e82f260p+8, 0x1.0d53153a9b046p+7}}}, 0x3c6ef372fe94f82aull},
        {3, 0xDEADBEEF,
         {{1, {0x1.53f274de06985p+7, 0x1.de5f28c520147p+7}}, {2, {0x1.07fe028c4c946p+5, 0x1.16125e5256362p+7}}},
         0x78dde6e6dbd7af43ull},
        {5, 42,
         {{1, {0x1.855542c5b0784p+8, 0x1.fcf01b6a58111p+5}},
          {2, {0x1.414206d40d903p+7, 0x1.b9b2a0ec40b93p+6}},
          {3, {0x1.4e4b93ef90197p+5, 0x1.e70f532c900fbp+7}}},
         0xb54cda58fbbee8a8ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        const AimRound round = freshRound(c.difficulty, c.seed);
        EXPECT_EQ(round.targets(), c.targets);
        // In these cases a target takes two draws: three targets from seed 42 leave the generator
        // six steps on, one target from seed 0 two steps. A changed number of draws shows here
        // even if the positions still match.
        EXPECT_EQ(round.random().state, c.stateAfter);
        EXPECT_EQ(round.shown(), static_cast<int>(c.targets.size()));
        EXPECT_EQ(round.hits(), 0);
        EXPECT_EQ(round.shots(), 0);
    }
}

TEST(AimRound, SameSeedAndSameCallsStayEqual)
{
    for (int difficulty = 1; difficulty <= 5; ++difficulty) {
        AimRound one = freshRound(difficulty, 0xABCDEF);
        AimRound two = freshRound(difficulty, 0xABCDEF);
        ASSERT_EQ(one, two);
        // The miss is tested first, so step 13, which fits both conditions, is a miss and not an
        // expiry. The step limit ends the test if a round never finishes.
        for (int step = 0; !one.isDone(); ++step) {
            if (step % 5 == 3) {
                one.shoot(nowhere);
                two.shoot(nowhere);
            } else if (step % 4 == 1) {
                const int id = one.targets().back().id;
                one.expire(id);
                two.expire(id);
            } else {
                EXPECT_EQ(shootFirst(one), shootFirst(two));
            }
            ASSERT_EQ(one, two);
            ASSERT_LT(step, 1000);
        }
        EXPECT_NE(freshRound(difficulty, 0xABCDEF).targets(), freshRound(difficulty, 0xABCDEE).targets());
    }
}

// Plays every level with many seeds through hits, misses and expiries and
// checks the round's promises after each call.
TEST(AimRound, KeepsItsInvariantsThroughWholeRounds)
{
    for (int difficulty = 1; difficulty <= 5; ++difficulty) {
        for (std::uint64_t seed = 0; seed < 40; ++seed) {
            SCOPED_TRACE(::testing::Message() << "difficulty " << difficulty << " seed " << seed);
            AimRound round = freshRound(difficulty, seed);
            // A second generator picks the calls, so picking does not use up the round's own
            // draws.
            SplitMix64 choice{seed + 1000};
            int lastShown = round.shown();
            for (int step = 0; !round.isDone(); ++step) {
                // On level 5 a miss can take back two hits. With about half the calls hits and a
                // quarter misses, the score can wander for long, hence the wide limit.
                ASSERT_LT(step, 5000);
                switch (choice.next() % 4) {
                case 0: round.shoot(nowhere); break;
                // The loop runs while the round is not done, so there is at least one target and
                // the remainder has a divisor above zero.
                case 1: round.expire(round.targets()[choice.next() % round.targets().size()].id); break;
                default: shootFirst(round); break;
                }
                expectInvariants(round);
                ASSERT_GE(round.shown(), lastShown);
                lastShown = round.shown();
            }
            EXPECT_TRUE(round.targets().empty());
            EXPECT_EQ(round.hits(), round.level().goal);
        }
    }
}

// The walk the self-test takes on every level, with its own seeds: two hits,
// a miss outside the field and two expiries in every five steps. The fixed
// seeds must keep targets whole inside the field, apart by a diameter, and
// as many as the level says.
TEST(AimRound, SelfTestWalkHoldsOnItsFixedSeeds)
{
    for (int difficulty = 1; difficulty <= 5; ++difficulty) {
        SCOPED_TRACE(difficulty);
        AimRound round(difficulty, static_cast<std::uint64_t>(31 * difficulty));
        // The short constructor must fill in the same level and field as the explicit one.
        EXPECT_EQ(round, freshRound(difficulty, static_cast<std::uint64_t>(31 * difficulty)));
        int acting = 0;
        for (int step = 0; step < 400 && !round.isDone(); ++step, ++acting) {
            switch (step % 5) {
            case 0:
            case 1: shootFirst(round); break;
            case 2: round.shoot({-50, -50}); break;
            default: round.expire(round.targets().back().id); break;
            }
            expectInvariants(round);
            const auto& targets = round.targets();
            for (std::size_t i = 0; i < targets.size(); ++i)
                for (std::size_t j = i + 1; j < targets.size(); ++j) {
                    const double dx = targets[i].point.x - targets[j].point.x;
                    const double dy = targets[i].point.y - targets[j].point.y;
                    EXPECT_GE(std::hypot(dx, dy), round.level().diameter) << "step " << step;
                }
        }
        // On level 5 two hits and a miss that costs two cancel out: the score goes 1, 2, 0 and
        // stays there for the two expiries, so the walk uses up its 400 steps. The lower levels
        // gain more than they lose and finish.
        if (difficulty == 5)
            EXPECT_EQ(acting, 400);
        else
            EXPECT_TRUE(round.isDone());
    }
}

TEST(AimRound, IdsCountUpAndAreNeverReused)
{
    AimRound round = freshRound(4, 3);
    std::vector<int> seen;
    for (int i = 0; i < 10; ++i) {
        // New targets join the end of the list, so reading from the front meets the ids in order.
        // Three at the start and one new target a turn make 1 to 12.
        for (const auto& target : round.targets())
            if (std::find(seen.begin(), seen.end(), target.id) == seen.end())
                seen.push_back(target.id);
        if (i % 2)
            round.expire(round.targets().front().id);
        else
            shootFirst(round);
    }
    std::vector<int> expected(seen.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        expected[i] = static_cast<int>(i) + 1;
    EXPECT_EQ(seen, expected);
}

TEST(AimRound, HitRadiusBoundaryMissAndHit)
{
    AimRound edge = freshRound(2);
    const Point centre = edge.targets().front().point;
    // A distance equal to the radius still hits, and the shot carries the target's centre, not the
    // click.
    const Point atRadius{centre.x, centre.y + edge.hitRadius()};
    EXPECT_EQ(edge.shoot(atRadius), AimRound::Shot::hit(centre));

    AimRound round = freshRound(aimExamples::shotDifficulty, aimExamples::shotSeed);
    // Read once, before the loop: the examples are offsets from this first target. A hit replaces
    // it, so an example that hits has to come last.
    const Point only = round.targets().front().point;
    int hits = 0;
    int shots = 0;
    for (const auto& shot : aimExamples::shots) {
        SCOPED_TRACE(shot.name);
        const auto expected = shot.hits ? AimRound::Shot::hit(only) : AimRound::Shot::miss(0);
        EXPECT_EQ(round.shoot({only.x + shot.dx, only.y + shot.dy}), expected);
        hits += shot.hits ? 1 : 0;
        EXPECT_EQ(round.shots(), ++shots);
        EXPECT_EQ(round.hits(), hits);
        if (!shot.hits) {
            EXPECT_EQ(round.targets().front().point, only) << "a miss leaves the target where it was";
        }
    }
}

TEST(AimTargetHit, NearestWinsAndTiesGoToTheEarliest)
{
    const std::vector<AimRound::Target> targets = {{1, {100, 100}}, {2, {120, 100}}, {3, {110, 90}}};
    // The result is an index into the list, not an id. The distances here are 17, 3 and about
    // 12.2, so index 1 wins.
    EXPECT_EQ(aimTargetHit(targets, {117, 100}, 30), 1u);
    // The third target is 10 away as well, so this is a three-way tie and the first in the list
    // wins.
    EXPECT_EQ(aimTargetHit(targets, {110, 100}, 30), 0u);  // 1 and 2 both at 10
    EXPECT_EQ(aimTargetHit(targets, {110, 92}, 30), 2u);
    EXPECT_EQ(aimTargetHit(targets, {100, 130}, 30), 0u);  // exactly on the radius
    EXPECT_EQ(aimTargetHit(targets, {100, 130.001}, 30), std::nullopt);
    EXPECT_EQ(aimTargetHit({}, {0, 0}, 30), std::nullopt);
}

TEST(AimRound, MissCostsNeverTakeMoreThanTheHits)
{
    for (const auto& example : aimExamples::misses) {
        SCOPED_TRACE(example.name);
        AimRound round = freshRound(example.difficulty, aimExamples::missSeed);
        hitTimes(round, aimExamples::missHitsFirst);
        int hits = aimExamples::missHitsFirst;
        for (int cost : example.costs) {
            EXPECT_EQ(round.shoot(nowhere), AimRound::Shot::miss(cost));
            hits -= cost;
            EXPECT_EQ(round.hits(), hits);
        }
    }
    // With a cost of two, three hits go 3, 1, 0, 0: the second miss takes the one hit left and the
    // third takes nothing. Misses count as shots, which makes 3 + 3 = 6.
    AimRound level5 = freshRound(5, 5);
    hitTimes(level5, 3);
    for (int i = 0; i < 3; ++i)
        level5.shoot(nowhere);
    EXPECT_EQ(level5.hits(), 0);
    EXPECT_EQ(level5.shots(), 6);
}

TEST(AimRound, CostlyMissNearTheGoalBringsTargetsBack)
{
    AimRound round = freshRound(5);
    // With 24 of 26 hits two targets remain. The miss makes four hits missing, more than the three
    // shown together, so one target is added at the end with the next id.
    hitTimes(round, 24);
    ASSERT_EQ(round.targets().size(), 2u);
    const int shown = round.shown();
    EXPECT_EQ(round.shoot(nowhere), AimRound::Shot::miss(2));
    EXPECT_EQ(round.hits(), 22);
    EXPECT_EQ(round.targets().size(), 3u);
    EXPECT_EQ(round.targets().back().id, shown + 1);
}

TEST(AimRound, FinishesOnceAndThenEchoesClicks)
{
    for (int difficulty = 1; difficulty <= 5; ++difficulty) {
        SCOPED_TRACE(difficulty);
        AimRound round = freshRound(difficulty, 3);
        const int goal = round.level().goal;
        int done = 0;
        for (int i = 0; i < goal; ++i) {
            const Point centre = round.targets().front().point;
            const AimRound::Shot shot = shootFirst(round);
            EXPECT_EQ(shot.point, centre);
            done += shot.kind == ShotKind::done;
        }
        EXPECT_EQ(done, 1);
        EXPECT_TRUE(round.targets().empty());
        EXPECT_EQ(round.hits(), goal);
        EXPECT_EQ(round.shots(), goal);

        // This copy shows that a finished round no longer changes: the click is answered with done
        // at its own point, and `expire` is ignored.
        const AimRound finished = round;
        EXPECT_EQ(round.shoot({10, 10}), AimRound::Shot::done({10, 10}));
        round.expire(1);
        EXPECT_EQ(round, finished);
    }
}

TEST(AimRound, ExpiredTargetMovesAndCostsNothing)
{
    AimRound round = freshRound(4, 9);
    hitTimes(round, 2);
    ASSERT_EQ(round.targets().size(), 3u);
    const int id = round.targets()[1].id;
    const int shown = round.shown();
    // The replacement goes to the end of the list and not into the old slot, so the order stays
    // that of the ids.
    round.expire(id);
    EXPECT_EQ(round.targets().size(), 3u);
    for (const auto& target : round.targets())
        EXPECT_NE(target.id, id);
    EXPECT_EQ(round.targets().back().id, shown + 1);
    EXPECT_EQ(round.hits(), 2);
    EXPECT_EQ(round.shots(), 2);

    const AimRound before = round;
    // An id already gone and one not yet handed out are both ignored, so an expiry that comes too
    // late changes nothing.
    round.expire(id);
    round.expire(shown + 50);
    EXPECT_EQ(round, before);
}

} // namespace
} // namespace quellora
