/*
 * Drives a memory game on a virtual clock, from showing a pattern, through recalling it by taps,
 * to the report after the last round. The fixture builds a mission from a seed, a fake sound
 * player and a list that collects outcomes, then lets it appear, which starts the first showing.
 * Taps count only once the clock has passed the memorize delay, so the tests advance time before
 * they recall. A wrong tap arms a pause that leads back to the same pattern, while a finished
 * round moves straight to the next showing. Counting the armed timers shows that an overtaken
 * pause or a destroyed mission leaves nothing pending.
 */
#include "core/missions/ColorTilesMission.h"
#include "support/VirtualTime.h"
#include "support/fakes/FakeEffectSounds.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace quellora {
namespace {

using Phase = ColorTilesMission::Phase;
using TapResult = ColorTilesMission::TapResult;
using TileFill = ColorTilesMission::TileFill;

TEST(ColorTilesRules, SizesAndTimingByDifficulty)
{
    struct Case {
        int difficulty;
        int side;
        int lit;
        int rounds;
        long long memorizeMillis;
    };
    // The side is the clamped difficulty plus 2, and as many tiles are lit as the side is long.
    // The delay starts at 1800 ms and loses 80 ms a level, so level 4 gives 1800 - 3 * 80 = 1560.
    const std::vector<Case> cases = {
        {1, 3, 3, 2, 1800},
        {2, 4, 4, 2, 1720},
        {3, 5, 5, 3, 1640},
        {4, 6, 6, 4, 1560},
        {5, 7, 7, 4, 1480},
        // Outside 1 to 5: the nearest level.
        {0, 3, 3, 2, 1800},
        {-2, 3, 3, 2, 1800},
        {8, 7, 7, 4, 1480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        EXPECT_EQ(ColorTilesMission::gridSide(c.difficulty), c.side);
        EXPECT_EQ(ColorTilesMission::litCount(c.difficulty), c.lit);
        EXPECT_EQ(ColorTilesMission::roundCount(c.difficulty), c.rounds);
        EXPECT_EQ(ColorTilesMission::memorizeDelay(c.difficulty).count(), c.memorizeMillis);
    }
    // The hardest level still leaves dark tiles, so a pattern can be drawn.
    EXPECT_LT(ColorTilesMission::litCount(1000), 7 * 7);
}

class ColorTilesTest : public ::testing::Test {
protected:
    // Replaces the fixture's mission, which destroys the earlier one, so a reference from a
    // previous call must not be used afterwards. The fixed default seed makes each run draw the
    // same patterns.
    ColorTilesMission& start(int difficulty, std::uint64_t seed = 3)
    {
        mission = std::make_unique<ColorTilesMission>(difficulty, SplitMix64{seed}, time, sounds,
                                                      [this](MissionOutcome outcome) { reports.push_back(outcome); });
        mission->appear();
        return *mission;
    }
    // Advances by exactly the delay of the current mission, which is enough to enter recall only
    // when called right as a showing begins.
    void revealDone() { time.advance(ColorTilesMission::memorizeDelay(mission->difficulty())); }
    // Finds the lowest tile outside the pattern. The loop has no upper bound and relies on fewer
    // tiles being lit than the grid holds.
    int darkTile() const
    {
        for (int tile = 0;; ++tile)
            if (!mission->targets().count(tile))
                return tile;
    }
    // Taps every target; returns the result of the last tap.
    TapResult recallAll()
    {
        // Works on a copy, because the tap that completes a round makes the mission draw new
        // targets while this loop is still running.
        const std::set<int> targets = mission->targets();
        TapResult last = TapResult::ignored;
        for (int tile : targets)
            last = mission->tap(tile);
        return last;
    }

    // Members are destroyed in reverse order, so the mission goes first, while the clock, the
    // sounds and the report list it refers to still exist.
    testing::VirtualTime time{TimePoint{}};
    testing::FakeEffectSounds sounds;
    std::vector<MissionOutcome> reports;
    std::unique_ptr<ColorTilesMission> mission;
};

TEST_F(ColorTilesTest, PatternShowsForTheDelayAndTapsWaitForIt)
{
    for (int difficulty = 1; difficulty <= 5; ++difficulty) {
        SCOPED_TRACE(difficulty);
        ColorTilesMission& tiles = start(difficulty);
        EXPECT_EQ(tiles.phase(), Phase::memorize);
        EXPECT_EQ(tiles.instruction(), "Remember the lit tiles\u2026");
        ASSERT_EQ(static_cast<int>(tiles.targets().size()), ColorTilesMission::litCount(difficulty));
        for (int tile = 0; tile < tiles.tileCount(); ++tile)
            EXPECT_EQ(tiles.fill(tile), tiles.targets().count(tile) ? TileFill::lit : TileFill::dark);
        // The set is sorted, so checking its first and last element bounds every target.
        EXPECT_GE(*tiles.targets().begin(), 0);
        EXPECT_LT(*tiles.targets().rbegin(), tiles.tileCount());

        // During the showing both a right and a wrong tile are ignored, and the wrong one makes no
        // sound either.
        EXPECT_EQ(tiles.tap(*tiles.targets().begin()), TapResult::ignored);
        EXPECT_EQ(tiles.tap(darkTile()), TapResult::ignored);
        EXPECT_TRUE(sounds.played.empty());

        // Stopping one millisecond short and then adding it pins the change of phase to the exact
        // delay.
        time.advance(ColorTilesMission::memorizeDelay(difficulty) - Millis(1));
        EXPECT_EQ(tiles.phase(), Phase::memorize);
        time.advance(Millis(1));
        EXPECT_EQ(tiles.phase(), Phase::recall);
        EXPECT_EQ(tiles.instruction(), "Tap the tiles that were lit.");
        for (int tile = 0; tile < tiles.tileCount(); ++tile)
            EXPECT_EQ(tiles.fill(tile), TileFill::dark);
        EXPECT_FALSE(tiles.isWaiting());
    }
}

TEST_F(ColorTilesTest, PatternsVaryWithTheSeedAndReplayWithTheSame)
{
    std::set<std::set<int>> patterns;
    for (std::uint64_t seed = 0; seed < 20; ++seed)
        patterns.insert(start(5, seed).targets());
    // A few seeds may draw the same pattern, so the test asks for more than 15 different ones out
    // of 20 rather than for all.
    EXPECT_GT(patterns.size(), 15u);
    // The pattern has to be copied here, since the next start destroys the mission that owns it.
    const std::set<int> first = start(4, 99).targets();
    EXPECT_EQ(start(4, 99).targets(), first);
}

TEST_F(ColorTilesTest, FoundTilesLightAndCountOnce)
{
    ColorTilesMission& tiles = start(3);
    revealDone();
    const int target = *tiles.targets().begin();
    EXPECT_EQ(tiles.tap(target), TapResult::found);
    // A repeated tap on a found tile answers the same way, but the set of found tiles still holds
    // it once.
    EXPECT_EQ(tiles.tap(target), TapResult::found);
    EXPECT_EQ(tiles.found(), std::set<int>{target});
    EXPECT_EQ(tiles.fill(target), TileFill::lit);
    EXPECT_TRUE(sounds.played.empty());
    // Valid tiles run from 0 to the tile count minus 1. Level 3 has 5 * 5 = 25 tiles, so -1 and 25
    // are the nearest indices outside.
    EXPECT_EQ(tiles.tap(-1), TapResult::ignored);
    EXPECT_EQ(tiles.tap(tiles.tileCount()), TapResult::ignored);
}

TEST_F(ColorTilesTest, WrongTapPausesThenShowsTheSamePatternAgain)
{
    ColorTilesMission& tiles = start(4);
    revealDone();
    const std::set<int> pattern = tiles.targets();
    // One tile is found before the mistake, so that the test can see the find cleared when the
    // pattern returns.
    tiles.tap(*pattern.begin());
    const int wrong = darkTile();

    EXPECT_EQ(tiles.tap(wrong), TapResult::wrong);
    ASSERT_EQ(sounds.played.size(), 1u);
    EXPECT_EQ(sounds.played[0].sound, AppSound::wrong);
    EXPECT_FLOAT_EQ(sounds.played[0].volume, 1.0f);
    EXPECT_EQ(tiles.fill(wrong), TileFill::wrong);
    EXPECT_EQ(tiles.fill(*pattern.begin()), TileFill::lit);

    time.advance(ColorTilesMission::wrongPause - Millis(1));
    EXPECT_EQ(tiles.phase(), Phase::recall);
    time.advance(Millis(1));
    EXPECT_EQ(tiles.phase(), Phase::memorize);
    EXPECT_EQ(tiles.targets(), pattern);
    EXPECT_TRUE(tiles.found().empty());
    EXPECT_EQ(tiles.wrong(), std::nullopt);
    EXPECT_EQ(tiles.round(), 0);

    // The repeated showing lasts the full delay of the level again, not just a remainder.
    time.advance(ColorTilesMission::memorizeDelay(4) - Millis(1));
    EXPECT_EQ(tiles.phase(), Phase::memorize);
    time.advance(Millis(1));
    EXPECT_EQ(tiles.phase(), Phase::recall);
}

TEST_F(ColorTilesTest, ASecondWrongTapMovesTheMarkAndRestartsThePause)
{
    ColorTilesMission& tiles = start(2);
    revealDone();
    // Level 2 lights 4 of its 16 tiles, so two dark ones are there to collect.
    std::vector<int> dark;
    for (int tile = 0; tile < tiles.tileCount() && dark.size() < 2; ++tile)
        if (!tiles.targets().count(tile))
            dark.push_back(tile);

    tiles.tap(dark[0]);
    time.advance(Millis(300));
    tiles.tap(dark[1]);
    EXPECT_EQ(tiles.fill(dark[0]), TileFill::dark);
    EXPECT_EQ(tiles.fill(dark[1]), TileFill::wrong);
    // This is 600 ms after the first mistake but 300 ms after the second. The pattern returns at
    // 500 ms after the second, so a pause still counted from the first would have ended by now.
    time.advance(Millis(300));
    EXPECT_EQ(tiles.phase(), Phase::recall);
    time.advance(Millis(200));
    EXPECT_EQ(tiles.phase(), Phase::memorize);
}

TEST_F(ColorTilesTest, CompletingDuringThePauseVoidsTheReshowing)
{
    ColorTilesMission& tiles = start(3);
    revealDone();
    const std::set<int> first = tiles.targets();
    tiles.tap(darkTile());
    // Virtual time has not moved since the wrong tap, so the round is completed while the pause is
    // still armed. The single timer counted below must be the new round's showing.
    EXPECT_EQ(recallAll(), TapResult::roundDone);
    EXPECT_EQ(tiles.round(), 1);
    EXPECT_EQ(tiles.phase(), Phase::memorize);
    EXPECT_EQ(time.armedCount(), 1u);

    revealDone();
    ASSERT_EQ(tiles.phase(), Phase::recall);
    const int target = *tiles.targets().begin();
    tiles.tap(target);
    // Ten seconds is longer than the pause and the showing together. A leftover timer would fire
    // here, return to the showing and clear the find.
    time.advance(std::chrono::seconds(10));
    EXPECT_EQ(tiles.phase(), Phase::recall);
    EXPECT_EQ(tiles.found(), std::set<int>{target});
}

TEST_F(ColorTilesTest, RoundsClimbThenTheLastReportsWithoutASound)
{
    for (int difficulty : {1, 5}) {
        SCOPED_TRACE(difficulty);
        // Both levels share one fixture, so the sounds, the climb and the reports of the first are
        // cleared before the second is counted.
        sounds.played.clear();
        sounds.climb = 0;
        reports.clear();
        ColorTilesMission& tiles = start(difficulty);
        const int rounds = ColorTilesMission::roundCount(difficulty);
        for (int round = 0; round < rounds; ++round) {
            EXPECT_EQ(tiles.round(), round);
            revealDone();
            EXPECT_EQ(recallAll(), round + 1 < rounds ? TapResult::roundDone : TapResult::solved);
        }
        EXPECT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].extraClicks, 0);
        // Each finished round except the last plays one sound, so 2 rounds give 1 and 4 rounds
        // give 3. The round index counts from 0 and stays on the last round.
        EXPECT_EQ(static_cast<int>(sounds.played.size()), rounds - 1);
        EXPECT_EQ(sounds.climb, rounds - 1);
        EXPECT_EQ(tiles.round(), rounds - 1);

        // The solved pattern stays lit; a lit tile reports again.
        EXPECT_EQ(tiles.phase(), Phase::recall);
        for (int target : tiles.targets())
            EXPECT_EQ(tiles.fill(target), TileFill::lit);
        EXPECT_EQ(tiles.tap(*tiles.targets().begin()), TapResult::solved);
        EXPECT_EQ(reports.size(), 2u);
    }
}

TEST_F(ColorTilesTest, AppearingAgainKeepsTheRoundsAndGoneMeansNoTimers)
{
    ColorTilesMission& tiles = start(4);
    revealDone();
    recallAll();
    ASSERT_EQ(tiles.round(), 1);
    // Appearing in the middle of a showing has to replace its timer, not add a second one.
    tiles.appear();
    EXPECT_EQ(tiles.round(), 1);
    EXPECT_EQ(tiles.phase(), Phase::memorize);
    EXPECT_EQ(time.armedCount(), 1u);

    // Destroying the mission leaves its reference dangling, so only the clock is used from here.
    // Advancing it checks that nothing calls back into the destroyed object.
    mission.reset();
    EXPECT_EQ(time.armedCount(), 0u);
    time.advance(std::chrono::seconds(5));
}

} // namespace
} // namespace quellora
