// The clicks mission needs more clicks at higher difficulties, wakes the
// companion as they add up and reports the count once, at the goal.
#include "core/missions/ClickMission.h"

#include <gtest/gtest.h>

namespace quellora::testing {
namespace {

TEST(ClickMission, TheGoalFollowsTheClampedDifficulty)
{
    // Difficulties below 1 take the goal of level 1 and those above 5 the goal of level 5, so -2
    // and 0 expect 15 taps and 7 expects 90.
    const std::vector<std::pair<int, int>> goals = {{-2, 15}, {0, 15}, {1, 15}, {2, 25},
                                                    {3, 40},  {4, 60}, {5, 90}, {7, 90}};
    for (const auto& [difficulty, goal] : goals) {
        EXPECT_EQ(ClickMission::goal(difficulty), goal) << difficulty;
        const ClickMission mission(difficulty, {});
        EXPECT_EQ(mission.goal(), goal);
        EXPECT_EQ(mission.instruction(), "Tap it " + std::to_string(goal) + " times.");
        EXPECT_EQ(mission.counter(), "0 / " + std::to_string(goal));
    }
}

TEST(ClickMission, TheCompanionWakesAtHalfwayAndReportsTheCountAtTheGoal)
{
    std::vector<MissionOutcome> reports;
    // The callback holds a reference to the list, so the list is declared first and outlives the
    // mission.
    ClickMission mission(3, [&reports](MissionOutcome outcome) { reports.push_back(outcome); });
    // Level 3 has a goal of 40. Nineteen taps stop one short of half, and the twentieth has to
    // change the mood.
    for (int click = 1; click <= 19; ++click)
        mission.tap();
    EXPECT_EQ(mission.mood(), MissionCompanionMood::asleep);
    mission.tap();
    EXPECT_EQ(mission.mood(), MissionCompanionMood::waking);
    for (int click = 21; click <= 39; ++click)
        mission.tap();
    EXPECT_EQ(mission.mood(), MissionCompanionMood::waking);
    EXPECT_TRUE(reports.empty());

    mission.tap();
    EXPECT_EQ(mission.mood(), MissionCompanionMood::happy);
    // This must stop the test on failure, because the next line reads the first element.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].extraClicks, 40);
    EXPECT_EQ(mission.counter(), "40 / 40");
    EXPECT_DOUBLE_EQ(mission.cappedProgress(), 1.0);
}

TEST(ClickMission, ClicksPastTheGoalChangeNothing)
{
    int reports = 0;
    ClickMission mission(1, [&reports](MissionOutcome) { ++reports; });
    for (int click = 0; click < 15; ++click)
        mission.tap();
    // The bounce flag is saved at the goal and compared after two more taps. The report and click
    // counts are checked too, since a late tap must leave all three alone.
    const bool pop = mission.pop();
    mission.tap();
    mission.tap();
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(mission.clicks(), 15);
    EXPECT_EQ(mission.pop(), pop);
    EXPECT_DOUBLE_EQ(mission.progress(), 1.0);
}

TEST(ClickMission, TheCompanionGrowsOverTheMissionAndBouncesOnEachClick)
{
    ClickMission mission(1, {});
    EXPECT_DOUBLE_EQ(mission.companionScale(), 0.78);
    EXPECT_FALSE(mission.pop());
    mission.tap();
    EXPECT_TRUE(mission.pop());
    // The scale is 0.78 plus 0.22 times the progress, times 1.12 while the flag is set. One tap of
    // 15 gives about 0.795 * 1.12 = 0.890; the second tap drops the factor and gives about 0.809.
    // The fifteenth is odd again, so the end is 1.0 * 1.12.
    EXPECT_DOUBLE_EQ(mission.companionScale(), (0.78 + 0.22 / 15.0) * 1.12);
    mission.tap();
    EXPECT_DOUBLE_EQ(mission.companionScale(), 0.78 + 0.22 * 2.0 / 15.0);
    for (int click = 3; click <= 15; ++click)
        mission.tap();
    EXPECT_DOUBLE_EQ(mission.companionScale(), 1.12);
}

TEST(ClickMission, OnlyClicksInsideTheRingsCircleCount)
{
    // The points fit a circle of radius 110 around (110, 110), edge included. At (33, 33) the
    // squared distance is 2 * 77 * 77 = 11858, under 12100; at (30, 30) it is 12800, so the corner
    // is out.
    EXPECT_TRUE(ClickMission::countsClickAt(110, 110));
    EXPECT_TRUE(ClickMission::countsClickAt(0, 110));
    EXPECT_TRUE(ClickMission::countsClickAt(110, 220));
    EXPECT_TRUE(ClickMission::countsClickAt(33, 33));
    EXPECT_FALSE(ClickMission::countsClickAt(30, 30));
    EXPECT_FALSE(ClickMission::countsClickAt(2, 2));
    EXPECT_FALSE(ClickMission::countsClickAt(218, 218));
    EXPECT_FALSE(ClickMission::countsClickAt(-1, 110));
}

TEST(ClickMission, TheCompanionShowsTheUsersStage)
{
    // Pairs such as 29 and 30 or 1999 and 2000 pin the exact value at which a stage begins; beyond
    // 2000 the stage stays at 7.
    const std::vector<std::pair<std::int64_t, int>> stages = {{0, 0},   {29, 0},   {30, 1},   {89, 1},   {90, 2},
                                                              {400, 4}, {1999, 6}, {2000, 7}, {90000, 7}};
    for (const auto& [growth, stage] : stages)
        EXPECT_EQ(ClickMission::companionStage(growth), stage) << growth;
}

} // namespace
} // namespace quellora::testing
