// A ring's main road on virtual time: fire, difficulty, gentle wake, snooze,
// ring limits, give up, saved volumes.
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

namespace quellora::testing {
namespace {

using Phase = RingingSession::Phase;
using Trigger = RingingSession::Trigger;

// Runs the plain road through the scheduler: the alarm sits in the store, the scheduler is
// started, and moving the virtual clock past 07:00 makes the ring. The looks five seconds before
// and after the minute leave room for the scheduler's pass to fall a little late.
TEST(RingScenario, ScheduledAlarmRingsAtItsTimeAndSolvingRecordsTheWake)
{
    EngineHarness h;
    const auto id = h.addAlarm(7, 0).id;
    h.controller().scheduler().start();
    h.advanceTo(mondayAt(6, 59, 55));
    EXPECT_FALSE(h.session());
    h.advanceTo(mondayAt(7, 0, 5));
    ASSERT_TRUE(h.session());
    EXPECT_EQ(h.session()->phase(), Phase::ringing);
    EXPECT_TRUE(h.audio.playing);
    EXPECT_TRUE(h.power.ringingHeld);
    EXPECT_EQ(h.ringingWindows.lastLook.mode, RingScreenLook::Mode::immersive);
    EXPECT_EQ(h.lidGuard.startCalls, 1);

    h.solveAll(3);
    EXPECT_EQ(h.session()->phase(), Phase::celebration);
    EXPECT_FALSE(h.audio.playing);
    EXPECT_FALSE(h.power.ringingHeld);
    EXPECT_EQ(h.store.wakeHistory.size(), 1u);
    // A lower bound is enough here, since the ring is solved a few seconds after 07:00 and a mark
    // at either moment passes. The gentle wake test below pins the exact value.
    EXPECT_GE(*h.alarmNamed(id).lastTriggered, mondayAt(7, 0));
    EXPECT_TRUE(h.sounds.contains(AppSound::sunrise));
}

// The preference is set before the ring starts, and the look is checked twice because the windows
// get it in both phases. A flag passed on for the ringing look but lost on the way to the
// celebration would fail the second check.
TEST(RingScenario, RingWindowsAreToldWhetherTheSunriseIsOn)
{
    for (const bool sunrise : {true, false}) {
        EngineHarness h;
        h.store.prefs.sunriseEnabled = sunrise;
        h.addAlarm(7, 0);
        h.controller().scheduler().start();
        h.advanceTo(mondayAt(7, 0, 5));
        ASSERT_TRUE(h.session());
        EXPECT_EQ(h.ringingWindows.lastLook.sunriseEnabled, sunrise);
        h.solveAll();
        ASSERT_EQ(h.session()->phase(), Phase::celebration);
        EXPECT_EQ(h.ringingWindows.lastLook.sunriseEnabled, sunrise);
    }
}

// A stored difficulty, the snoozes already taken and the level the ring should use. Difficulty 2
// after five snoozes gives 4, because the third and later snoozes add nothing; 3 after four
// snoozes gives 5, and 5 after one stays at 5 because of the cap.
struct DifficultyCase {
    std::int64_t difficulty;
    int snoozes;
    int expected;
};

class Difficulty : public ::testing::TestWithParam<DifficultyCase> {};

TEST_P(Difficulty, ClimbsOneLevelForEachOfTheFirstTwoSnoozesCappedAtFive)
{
    const auto c = GetParam();
    EngineHarness h;
    // This is a copy, so the edit below does not reach the store. It still counts, because the
    // request handed to fire() carries the alarm itself.
    Alarm alarm = h.addAlarm(7, 0);
    alarm.missionDifficulty = c.difficulty;
    h.controller().fire({.alarm = alarm, .snoozeCount = c.snoozes});
    ASSERT_TRUE(h.session());
    EXPECT_EQ(h.session()->effectiveDifficulty(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(RingScenario, Difficulty,
                         ::testing::Values(DifficultyCase{3, 0, 3}, DifficultyCase{3, 1, 4}, DifficultyCase{3, 2, 5},
                                           DifficultyCase{3, 4, 5}, DifficultyCase{2, 5, 4},
                                           DifficultyCase{5, 1, 5}));

TEST(RingScenario, SnoozesRaiseTheDifficultyOfTheReturningRing)
{
    EngineHarness h;
    // Taken by reference, unlike in the tests that call fire(): here the scheduler finds the alarm
    // in the store, so the difficulty and snooze length must be changed there.
    Alarm& stored = h.addAlarm(7, 0);
    stored.missionDifficulty = 3;
    stored.snoozeMinutes = 1;
    h.controller().scheduler().start();
    h.advanceTo(mondayAt(7, 0, 5));
    std::vector<int> seen;
    // The level is read before each snooze, giving 3, 4 and 5 for counts 0, 1 and 2. The 61
    // seconds are the one-minute snooze plus a second's margin. After the third pass a fourth ring
    // is up, which is why the count at the end is 3.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(h.session());
        seen.push_back(h.session()->effectiveDifficulty());
        h.report(&RingingActions::snooze);
        h.advance(61);
    }
    EXPECT_EQ(seen, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(h.session()->snoozeCount(), 3);
}

TEST(RingScenario, GentleWakeRampsFromItsStartVolumeToTheAlarmVolumeOverTheLead)
{
    // The clock starts at 06:49, a minute before the gentle phase is due: 07:00 less the
    // ten-minute lead is 06:50.
    EngineHarness h(mondayAt(6, 49));
    Alarm& alarm = h.addAlarm(7, 0);
    alarm.gentleWake = true;
    alarm.gentleWakeLeadMinutes = 10;
    alarm.volume = 0.8;
    const auto id = alarm.id;
    h.controller().scheduler().start();
    h.advanceTo(mondayAt(6, 50, 4));
    ASSERT_TRUE(h.session());
    EXPECT_EQ(h.session()->phase(), Phase::gentle);
    EXPECT_FLOAT_EQ(h.audio.starts.front().startVolume, 0.04f);
    EXPECT_NEAR(h.session()->sunriseProgress(), 0.0, 0.02);

    h.advance(300);
    EXPECT_NEAR(h.session()->sunriseProgress(), 0.5, 0.02);
    // Half of the 600-second lead has passed. The ramp climbs 0.76, from 0.04 to 0.8, so halfway
    // it stands near 0.42; the tolerance absorbs the few seconds between 06:50 and the first look.
    EXPECT_NEAR(h.audio.volume, 0.04 + 0.5 * 0.76, 0.02);

    // Together with the 300 seconds above this brings the clock to 07:00:14, just past the alarm's
    // own time.
    h.advance(310);
    // The alarm's own time turned the same session into a ring.
    EXPECT_EQ(h.session()->phase(), Phase::ringing);
    EXPECT_DOUBLE_EQ(h.session()->sunriseProgress(), 1.0);
    EXPECT_EQ(h.session()->scheduledFireDate(), mondayAt(7, 0));

    // The extra minute moves solving to 07:01:14, so a mark taken from the clock could not be
    // mistaken for the scheduled 07:00.
    h.advance(60);
    h.solveAll();
    // Marked at the scheduled time, not at the moment of solving.
    EXPECT_EQ(*h.alarmNamed(id).lastTriggered, mondayAt(7, 0));
}

// The snooze length in minutes and the expected wait in seconds. A length of 0 still waits 60
// seconds, so a snooze cannot bring the ring back at once.
struct SnoozeCase {
    std::int64_t snoozeMinutes;
    double backAfter;
};

class SnoozeLength : public ::testing::TestWithParam<SnoozeCase> {};

TEST_P(SnoozeLength, ComesBackAfterItsLengthAndHidesTheStatusItemFifteenSecondsLonger)
{
    const auto c = GetParam();
    EngineHarness h;
    Alarm alarm = h.addAlarm(7, 0);
    alarm.snoozeMinutes = c.snoozeMinutes;
    // The trigger, idle minutes and recheck flag are given unusual values so that the checks after
    // the return show they were carried across the snooze and not reset.
    h.controller().fire({.alarm = alarm, .trigger = Trigger::idleGuard, .idleMinutes = 12, .isRecheck = true});
    h.report(&RingingActions::snooze);
    EXPECT_FALSE(h.session());
    EXPECT_TRUE(h.controller().isSnoozePending());
    ASSERT_FALSE(h.appDelegate.statusItemCalls.empty());
    EXPECT_TRUE(h.appDelegate.statusItemCalls.back().hidden);
    // The hiding outlasts the snooze, 75 seconds for a 60-second one and 315 for 300. The
    // returning ring shows the item again itself, as the last check finds it visible before those
    // fifteen seconds are over.
    EXPECT_EQ(h.appDelegate.statusItemCalls.back().restoreAfter, secs(c.backAfter + 15));
    EXPECT_TRUE(h.power.preFireHeld);
    // Compared before the clock moves on, because the expected wake is counted from the moment of
    // the snooze.
    EXPECT_EQ(h.power.scheduledWakes.back(), h.time.now() + secs(c.backAfter));

    h.advance(c.backAfter - 1);
    EXPECT_FALSE(h.session());
    h.advance(1);
    ASSERT_TRUE(h.session());
    EXPECT_EQ(h.session()->snoozeCount(), 1);
    EXPECT_EQ(h.session()->trigger(), Trigger::idleGuard);
    EXPECT_EQ(h.session()->idleMinutes(), 12);
    EXPECT_TRUE(h.session()->isRecheck());
    EXPECT_FALSE(h.controller().isSnoozePending());
    EXPECT_FALSE(h.appDelegate.statusItemHidden);
}

INSTANTIATE_TEST_SUITE_P(RingScenario, SnoozeLength, ::testing::Values(SnoozeCase{0, 60}, SnoozeCase{5, 300}));

// Limits are in minutes and givesUpAfter in seconds. An absent limit falls back to 15 minutes for
// a scheduled ring and 5 for the idle guard; zero or a negative number means the ring never gives
// up, shown by an absent givesUpAfter.
struct LimitCase {
    std::optional<std::int64_t> scheduledLimit;
    std::optional<std::int64_t> idleGuardLimit;
    Trigger trigger;
    std::optional<double> givesUpAfter;
};

class RingLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(RingLimit, GivesUpAfterTheConfiguredMinutesOrNever)
{
    const auto c = GetParam();
    EngineHarness h;
    h.store.prefs.ringLimitMinutes = c.scheduledLimit;
    // A config is stored just for cases that give a limit, so the others test the fallback with
    // the idle guard preferences left untouched.
    if (c.idleGuardLimit) {
        IdleGuardConfig config;
        config.ringLimitMinutes = c.idleGuardLimit;
        h.store.prefs.idleGuard = config;
    }
    Alarm alarm = h.addAlarm(7, 0);
    h.controller().fire({.alarm = alarm, .trigger = c.trigger});
    if (!c.givesUpAfter) {
        // Three hours stand for never: far beyond both fallback limits, so a ring that wrongly
        // used one would be gone.
        h.advance(3 * 3600);
        EXPECT_TRUE(h.session());
        return;
    }
    h.advance(*c.givesUpAfter - 1);
    EXPECT_TRUE(h.session());
    h.advance(1);
    EXPECT_FALSE(h.session());
    EXPECT_FALSE(h.audio.playing);
    EXPECT_TRUE(h.store.wakeHistory.empty());
}

INSTANTIATE_TEST_SUITE_P(
    RingScenario, RingLimit,
    ::testing::Values(LimitCase{std::nullopt, std::nullopt, Trigger::scheduled, 15 * 60},
                      LimitCase{3, std::nullopt, Trigger::scheduled, 3 * 60},
                      LimitCase{0, std::nullopt, Trigger::scheduled, std::nullopt},
                      LimitCase{-4, std::nullopt, Trigger::scheduled, std::nullopt},
                      LimitCase{std::nullopt, std::nullopt, Trigger::idleGuard, 5 * 60},
                      LimitCase{std::nullopt, 0, Trigger::idleGuard, std::nullopt}));

TEST(RingScenario, GivingUpMarksTheOccurrenceOrLetsTheIdleGuardWaitForTheUser)
{
    EngineHarness h;
    const auto scheduled = h.addAlarm(7, 0);
    h.controller().fire({.alarm = scheduled});
    h.advance(15 * 60);
    // The request names no scheduled time, and the mark expected is the moment of giving up, 15
    // minutes after the ring began. The wake history stays empty because nobody solved anything.
    EXPECT_EQ(h.alarmNamed(scheduled.id).lastTriggered, h.time.now());
    EXPECT_TRUE(h.store.wakeHistory.empty());
    EXPECT_FALSE(h.lidGuard.protecting);
    EXPECT_EQ(h.appDelegate.hides, 1);

    // The first session has ended, so the same harness can ring again. This time giving up leaves
    // the idle guard waiting for the user's return, after its own five-minute limit.
    h.controller().fire({.alarm = scheduled, .trigger = Trigger::idleGuard, .idleMinutes = 31});
    h.advance(5 * 60);
    EXPECT_TRUE(h.idleGuard.awaitingReturn);
    EXPECT_EQ(h.idleGuard.ticks, 1);
}

TEST(RingScenario, SavedVolumesSurviveASnoozeAndComeBackAfterTheRing)
{
    EngineHarness h;
    h.volume.outputs["default"].volume = 0.3f;
    h.volume.outputs["default"].muted = true;
    Alarm alarm = h.addAlarm(7, 0);
    alarm.snoozeMinutes = 1;
    h.controller().fire({.alarm = alarm});
    EXPECT_FLOAT_EQ(h.volume.outputs["default"].volume, 0.6f);
    EXPECT_FALSE(h.volume.outputs["default"].muted);

    h.report(&RingingActions::snooze);
    // The volume stays raised during the snooze. The second ring therefore starts from 0.6, and if
    // it saved that as the user's own level, the final checks for 0.3 and muted would fail.
    EXPECT_FLOAT_EQ(h.volume.outputs["default"].volume, 0.6f);
    h.advance(60);
    ASSERT_TRUE(h.session());
    h.solveAll();
    EXPECT_FLOAT_EQ(h.volume.outputs["default"].volume, 0.3f);
    EXPECT_TRUE(h.volume.outputs["default"].muted);
}

TEST(RingScenario, VolumeGuardUndoesTheUserLoweringTheVolumeEverySecond)
{
    EngineHarness h;
    const auto alarm = h.addAlarm(7, 0);
    h.controller().fire({.alarm = alarm});
    // Writes to the fake output directly, as a user would from outside the program. One second is
    // enough for the guard to lift it back to 0.6.
    h.volume.outputs["default"].volume = 0.1f;
    h.advance(1);
    EXPECT_FLOAT_EQ(h.volume.outputs["default"].volume, 0.6f);
}

} // namespace
} // namespace quellora::testing
