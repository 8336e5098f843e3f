// The tap mission reports every press a moment later, even when the mission
// is gone by then, and the ring counts one report per step.
#include "core/missions/TapMission.h"

#include "support/VirtualTime.h"
#include "support/fakes/FakeEffectSounds.h"

#include <gtest/gtest.h>

#include <memory>

namespace quellora::testing {
namespace {

class TapMissionTest : public ::testing::Test {
protected:
    // The clock moves when a test advances it, so delays are checked to the millisecond without
    // waiting.
    VirtualTime time{TimePoint{}};
    std::vector<MissionOutcome> reports;
    TapMission::Report report = [this](MissionOutcome outcome) { reports.push_back(outcome); };
};

TEST_F(TapMissionTest, APressReportsOnceAfterItsDelay)
{
    TapMission mission(time, report);
    EXPECT_FALSE(mission.pressed());
    EXPECT_DOUBLE_EQ(mission.buttonScale(), 1.0);
    mission.press();
    EXPECT_TRUE(mission.pressed());
    EXPECT_DOUBLE_EQ(mission.buttonScale(), 0.94);

    // The delay is 180 ms: nothing at 179, and the report arrives with the next millisecond.
    time.advance(Millis(179));
    EXPECT_TRUE(reports.empty());
    time.advance(Millis(1));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].extraClicks, 0);
    time.advance(Millis(5000));
    EXPECT_EQ(reports.size(), 1u);
    // The button stays pressed after its report; nothing releases it.
    EXPECT_TRUE(mission.pressed());
}

TEST_F(TapMissionTest, EveryPressReportsOnItsOwn)
{
    TapMission mission(time, report);
    mission.press();
    time.advance(Millis(100));
    mission.press();
    // The presses at 0 and 100 ms are due at 180 and 280 ms. Here the clock reads 180, so the
    // second report is still pending.
    time.advance(Millis(80));
    EXPECT_EQ(reports.size(), 1u);
    time.advance(Millis(100));
    EXPECT_EQ(reports.size(), 2u);
    mission.press();
    time.advance(Millis(180));
    EXPECT_EQ(reports.size(), 3u);
}

TEST_F(TapMissionTest, AReportOnItsWayArrivesAfterTheMissionIsGone)
{
    auto mission = std::make_unique<TapMission>(time, report);
    mission->press();
    // Destroying the mission does not cancel the pending report, so the delayed call must not
    // depend on the mission object.
    mission.reset();
    time.advance(Millis(180));
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(TapMissionTest, RepeatedReportsAdvanceTheRingByOneStep)
{
    FakeEffectSounds sounds;
    Alarm alarm;
    RingingSession session(alarm, 1, RingingSession::Phase::ringing, {MissionType::tap, MissionType::tap}, false,
                           RingingSession::Trigger::scheduled, sounds, nullptr);
    // The step is read once, before the presses, and captured by value. Both reports therefore
    // name the same step, and the second finds the ring already past it, so the index ends at 1.
    const int step = session.missionIndex();
    TapMission mission(time, [&session, step](MissionOutcome outcome) { session.missionStepSolved(outcome, step); });
    mission.press();
    mission.press();
    time.advance(Millis(180));
    EXPECT_EQ(session.missionIndex(), 1);
}

} // namespace
} // namespace quellora::testing
