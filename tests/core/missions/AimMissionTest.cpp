/*
 * Runs an aim mission on virtual time, so bursts, miss marks and target lifetimes end exactly when
 * a test advances the clock. The fixture's `start` builds a mission on a seeded round and calls
 * `appear`, which sets the lifetimes going. A shot's effects are then read from its return value,
 * the burst and miss lists, the two callbacks and the fake sounds. Hits report their progress
 * through the first callback, while misses play through `sounds`.
 */
#include "core/missions/AimMission.h"
#include "support/VirtualTime.h"
#include "support/fakes/FakeEffectSounds.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quellora {
namespace {

using ShotKind = AimRound::Shot::Kind;

constexpr AimRound::Point offTheField{-50, -50};

class AimMissionTest : public ::testing::Test {
protected:
    // Replaces the running mission, so a reference from an earlier call is dead after the next
    // one. Recorded sounds and reports are not cleared and carry over within a test.
    AimMission& start(int difficulty, std::uint64_t seed = 21)
    {
        mission = std::make_unique<AimMission>(
            AimRound(AimRound::level(difficulty), AimRound::standardField, seed), time, sounds,
            [this](double progress) { hitSounds.push_back(progress); },
            [this](MissionOutcome outcome) { reports.push_back(outcome); });
        mission->appear();
        return *mission;
    }
    AimRound::Shot shootFirst() { return mission->shoot(mission->round().targets().front().point); }
    std::vector<int> ids() const
    {
        std::vector<int> out;
        for (const auto& target : mission->round().targets())
            out.push_back(target.id);
        return out;
    }

    // `mission` is declared last and so destroyed first, while the clock and the lists its
    // callbacks write to still exist.
    testing::VirtualTime time{TimePoint{}};
    testing::FakeEffectSounds sounds;
    std::vector<double> hitSounds;
    std::vector<MissionOutcome> reports;
    std::unique_ptr<AimMission> mission;
};

TEST_F(AimMissionTest, TextsFollowTheLevelAndTheHits)
{
    EXPECT_EQ(start(1).instruction(), "Hit 8 z's.");
    EXPECT_EQ(start(2).instruction(), "Hit 12 z's.");
    EXPECT_EQ(start(3).instruction(), "Hit 16 z's. Be quick.");
    AimMission& hardest = start(5);
    EXPECT_EQ(hardest.instruction(), "Hit 26 z's. Be quick.");
    shootFirst();
    EXPECT_EQ(hardest.accessibilityLabel(), "Aim field. 1 of 26 targets hit.");
}

TEST_F(AimMissionTest, HitShowsABurstForHalfASecondAndClimbs)
{
    AimMission& aim = start(1);
    const AimRound::Point centre = aim.round().targets().front().point;
    EXPECT_EQ(shootFirst().kind, ShotKind::hit);
    ASSERT_EQ(aim.bursts().size(), 1u);
    EXPECT_EQ(aim.bursts()[0].point, centre);
    EXPECT_EQ(hitSounds, std::vector<double>{0.125});
    EXPECT_TRUE(sounds.played.empty());

    // The burst is still there 1 ms before `burstShown` and gone at exactly that time.
    time.advance(AimMission::burstShown - Millis(1));
    EXPECT_EQ(aim.bursts().size(), 1u);
    time.advance(Millis(1));
    EXPECT_TRUE(aim.bursts().empty());
}

TEST_F(AimMissionTest, MissesShowTheirCostAndShakeOnlyWhenItCostSomething)
{
    AimMission& gentle = start(1);
    shootFirst();
    EXPECT_EQ(gentle.shoot({3, 4}), AimRound::Shot::miss(0));
    ASSERT_EQ(gentle.misses().size(), 1u);
    EXPECT_EQ(gentle.misses()[0].point, (AimRound::Point{3, 4}));
    EXPECT_EQ(gentle.misses()[0].cost, 0);
    EXPECT_FALSE(gentle.shake());
    ASSERT_EQ(sounds.played.size(), 1u);
    EXPECT_EQ(sounds.played[0].sound, AppSound::wrong);
    EXPECT_FLOAT_EQ(sounds.played[0].volume, 1.0f);
    time.advance(AimMission::missShown - Millis(1));
    EXPECT_EQ(gentle.misses().size(), 1u);
    time.advance(Millis(1));
    EXPECT_TRUE(gentle.misses().empty());

    AimMission& hardest = start(5);
    // Five hits leave enough to pay the full cost: 5 - 2 = 3. The free miss above showed its mark
    // and played its sound but did not shake.
    for (int i = 0; i < 5; ++i)
        shootFirst();
    EXPECT_EQ(hardest.shoot(offTheField), AimRound::Shot::miss(2));
    EXPECT_EQ(hardest.misses().back().cost, 2);
    EXPECT_TRUE(hardest.shake());
    EXPECT_EQ(hardest.round().hits(), 3);
    EXPECT_EQ(hardest.accessibilityLabel(), "Aim field. 3 of 26 targets hit.");
}

TEST_F(AimMissionTest, CompanionWakesWithProgressAndTheGoalReportsAgainAndAgain)
{
    AimMission& aim = start(1);
    std::vector<MissionCompanionMood> moods;
    // The mood is read before the shot, so entry i belongs to i hits of 8: asleep from 0 to 3,
    // waking from the halfway point at 4, happy at 8.
    for (int i = 0; i < 8; ++i) {
        moods.push_back(aim.mood());
        shootFirst();
    }
    moods.push_back(aim.mood());
    using M = MissionCompanionMood;
    EXPECT_EQ(moods, (std::vector<M>{M::asleep, M::asleep, M::asleep, M::asleep, M::waking, M::waking, M::waking,
                                     M::waking, M::happy}));
    // Seven climbing hit sounds; the finishing hit plays none.
    EXPECT_EQ(hitSounds, (std::vector<double>{0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875}));
    EXPECT_EQ(reports.size(), 1u);

    // A click on the finished field reports the outcome once more and puts its burst at the click,
    // as no target is left to supply a centre.
    EXPECT_EQ(aim.shoot({10, 20}), AimRound::Shot::done({10, 20}));
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(aim.bursts().back().point, (AimRound::Point{10, 20}));
    EXPECT_TRUE(sounds.played.empty());
}

TEST_F(AimMissionTest, GentleLevelsNeverMoveTargets)
{
    for (int difficulty : {1, 2}) {
        start(difficulty);
        // With no timer armed, advancing the clock has nothing to set off.
        EXPECT_EQ(time.armedCount(), 0u);
        const std::vector<int> before = ids();
        time.advance(std::chrono::minutes(5));
        EXPECT_EQ(ids(), before);
    }
}

TEST_F(AimMissionTest, TargetsLeftAloneMoveAfterTheirLifetimeForFree)
{
    AimMission& aim = start(3);
    ASSERT_EQ(ids(), (std::vector<int>{1, 2}));
    time.advance(Millis(2599));
    EXPECT_EQ(ids(), (std::vector<int>{1, 2}));
    time.advance(Millis(1));
    EXPECT_EQ(ids(), (std::vector<int>{3, 4}));
    EXPECT_EQ(aim.round().hits(), 0);
    EXPECT_EQ(aim.round().shots(), 0);
    EXPECT_TRUE(sounds.played.empty());

    // A target hit at 1 s takes its lifetime along; its successor gets a
    // full one of its own.
    time.advance(Millis(1000));
    // Counted from the start in ms, with a lifetime of 2600: target 3 is hit at 3600 and 5
    // appears; 4, shown at 2600, gives way to 6 at 5200; 5 gives way to 7 at 6200.
    EXPECT_EQ(shootFirst().kind, ShotKind::hit);
    EXPECT_EQ(ids(), (std::vector<int>{4, 5}));
    time.advance(Millis(1600));
    EXPECT_EQ(ids(), (std::vector<int>{5, 6}));
    time.advance(Millis(999));
    EXPECT_EQ(ids(), (std::vector<int>{5, 6}));
    time.advance(Millis(1));
    EXPECT_EQ(ids(), (std::vector<int>{6, 7}));
    EXPECT_EQ(aim.round().hits(), 1);
}

TEST_F(AimMissionTest, LifetimesStartWhenTheFieldAppearsAndEndWithTheMission)
{
    // Arms nothing until `appear`, then one timer for each of its three targets. It stays alive to
    // the end, so the last check shows that destroying the other mission cancels that mission's
    // timers and leaves these three.
    AimMission unseen(AimRound(AimRound::level(5), AimRound::standardField, 1), time, sounds, {}, {});
    EXPECT_EQ(time.armedCount(), 0u);
    unseen.appear();
    EXPECT_EQ(time.armedCount(), 3u);

    start(4);
    shootFirst();
    mission->shoot(offTheField);
    EXPECT_GT(time.armedCount(), 3u);
    mission.reset();
    EXPECT_EQ(time.armedCount(), 3u);
}

} // namespace
} // namespace quellora
