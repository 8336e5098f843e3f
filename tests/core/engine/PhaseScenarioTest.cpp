// The ring's later phases and its sound on virtual time: quiet hold,
// escalation, video, prayer, celebration, the two checks, sleep recovery.
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <limits>

namespace quellora::testing {
namespace {

using Phase = RingingSession::Phase;
using Trigger = RingingSession::Trigger;

// A harness whose alarm is already ringing when the constructor returns. The flag is set on the
// stored alarm before the copy is made, so the store, the member and the fired request agree. The
// scheduler is not involved.
struct Ringing : EngineHarness {
    explicit Ringing(bool extraLoud = false)
    {
        Alarm& stored = addAlarm(6, 0);
        stored.extraLoud = extraLoud;
        alarm = stored;
        controller().fire({.alarm = alarm});
    }
    Alarm alarm;
};

// A key press buys 40 s of silence for working on the mission. When they pass without further
// work, the mission starts over and the sound returns.
TEST(PhaseScenario, KeyPressStartsAQuietHoldAndFortySilentSecondsRestartTheMission)
{
    Ringing h;
    h.advance(10);
    h.input.press();
    h.time.runPending();
    // Going quiet and coming back are both ramps on the running sound: 400 ms down to zero here,
    // 500 ms back up to 0.85 at the end of the hold.
    EXPECT_EQ(h.audio.ramps.back().target, 0.0f);
    EXPECT_EQ(h.audio.ramps.back().duration, Millis(400));
    EXPECT_EQ(h.session()->quietUntil(), h.time.now() + secs(40));
    h.input.move(); // a pointer move is not work on the mission
    h.advance(39.9);
    EXPECT_EQ(h.session()->missionRound(), 0);
    h.advance(0.1);
    EXPECT_EQ(h.session()->missionRound(), 1);
    EXPECT_FALSE(h.session()->quietUntil());
    EXPECT_FLOAT_EQ(h.audio.ramps.back().target, 0.85f);
    EXPECT_EQ(h.audio.ramps.back().duration, Millis(500));
}

// Escalation shows up as a second audio start with the extra loud flag, due 30 s into an
// unanswered ring. It happens once per ring, so neither the end of a quiet hold nor two more
// minutes may add a third start.
TEST(PhaseScenario, ExtraLoudAlarmEscalatesOnceAfterThirtyQuietSeconds)
{
    Ringing h(true);
    h.advance(29.9);
    EXPECT_EQ(h.audio.starts.size(), 1u);
    h.advance(0.1);
    ASSERT_EQ(h.audio.starts.size(), 2u);
    EXPECT_TRUE(h.audio.starts.back().extraLoud);
    h.input.press();
    h.advance(40); // the hold ends: back without a second escalation
    EXPECT_EQ(h.audio.starts.size(), 2u);
    EXPECT_FLOAT_EQ(h.audio.volume, 0.85f);
    h.advance(120);
    EXPECT_EQ(h.audio.starts.size(), 2u);
}

TEST(PhaseScenario, AlarmWithoutExtraLoudNeverEscalates)
{
    Ringing h;
    // Twenty times the thirty-second limit at which an extra loud alarm escalates.
    h.advance(600);
    EXPECT_EQ(h.audio.starts.size(), 1u);
}

// With a video the alarm sound starts too, but at volume zero, so it can step in without a new
// start. The video has six seconds to begin playing; after that the sound is raised until it does.
TEST(PhaseScenario, VideoCarriesTheRingUntilItsGraceRunsOutWithoutPlaying)
{
    EngineHarness h;
    Alarm alarm = h.addAlarm(6, 0);
    alarm.youtubeVideoID = "abc";
    h.controller().fire({.alarm = alarm});
    EXPECT_EQ(h.session()->videoID(), "abc");
    EXPECT_FLOAT_EQ(h.audio.starts.back().startVolume, 0.0f);
    // Paused in its grace: still silent.
    h.controller().actions().videoStateChanged(*h.session(), RingingSession::VideoState::paused);
    h.advance(5.9);
    EXPECT_FLOAT_EQ(h.audio.volume, 0.0f);
    h.advance(0.1);
    EXPECT_FLOAT_EQ(h.audio.volume, 0.85f);
    // A late start still silences the sound, and a failure brings it back at once, with no second
    // grace.
    h.controller().actions().videoStateChanged(*h.session(), RingingSession::VideoState::playing);
    EXPECT_FLOAT_EQ(h.audio.volume, 0.0f);
    h.controller().actions().videoFailed(*h.session());
    EXPECT_FLOAT_EQ(h.audio.volume, 0.85f);
}

TEST(PhaseScenario, VideoAlarmWithTheLidClosedRingsWithItsSound)
{
    EngineHarness h;
    h.lidState.closed = true;
    Alarm alarm = h.addAlarm(6, 0);
    alarm.youtubeVideoID = "abc";
    h.controller().fire({.alarm = alarm});
    EXPECT_FALSE(h.session()->videoID());
    EXPECT_FLOAT_EQ(h.audio.starts.back().startVolume, 0.85f);
}

TEST(PhaseScenario, UnansweredPrayerRemindsThenRingsAgainAsARecheck)
{
    EngineHarness h;
    Alarm alarm = h.addAlarm(6, 0);
    alarm.prayerMinutes = 3;
    h.controller().fire({.alarm = alarm});
    h.solveAll();
    ASSERT_EQ(h.session()->phase(), Phase::prayer);
    // The three minutes asked for are raised to five, so the prayer ends after the 300 s advanced
    // below.
    EXPECT_EQ(h.session()->prayerMinutes(), 5);
    EXPECT_TRUE(h.power.ringingHeld);
    // Drops what was played up to the start of the prayer, so the list below holds the prayer's
    // own sounds.
    h.sounds.played.clear();
    h.advance(300);
    EXPECT_TRUE(h.session()->prayerDone());
    // One second short of the two minutes allowed for an answer. By now the closing sound and five
    // reminders have played, each 0.1 louder than the one before, from 0.45 to 0.95. The next
    // second turns the prayer into a ring.
    h.advance(119);
    std::vector<float> volumes;
    for (const auto& played : h.sounds.played)
        volumes.push_back(played.volume);
    EXPECT_EQ(h.sounds.sounds(), (std::vector<AppSound>{AppSound::up, AppSound::ask, AppSound::ask, AppSound::ask,
                                                       AppSound::ask, AppSound::ask}));
    EXPECT_EQ(volumes, (std::vector<float>{0.45f, 0.55f, 0.65f, 0.75f, 0.85f, 0.95f}));
    h.advance(1);
    ASSERT_EQ(h.session()->phase(), Phase::ringing);
    EXPECT_TRUE(h.session()->isRecheck());

    h.sounds.played.clear();
    h.solveAll();
    EXPECT_EQ(h.session()->phase(), Phase::celebration); // no second prayer
    EXPECT_EQ(h.store.wakeHistory.size(), 1u);           // no second wake
    EXPECT_EQ(h.sounds.sounds(), (std::vector<AppSound>{AppSound::sunrise}));
}

TEST(PhaseScenario, AbsurdPrayerLengthIsHeldToTheLongestOffered)
{
    EngineHarness h;
    Alarm alarm = h.addAlarm(6, 0);
    // The largest 64-bit value would overflow as soon as it was converted to a finer unit or added
    // to a time, so the limit has to be applied before any such arithmetic.
    alarm.prayerMinutes = std::numeric_limits<std::int64_t>::max();
    h.controller().fire({.alarm = alarm});
    // Virtual time stands still while the mission is solved, so this moment is also the start of
    // the prayer.
    const auto solvedAt = h.time.now();
    h.solveAll();
    ASSERT_EQ(h.session()->phase(), Phase::prayer);
    EXPECT_EQ(h.session()->prayerMinutes(), 20);
    EXPECT_EQ(h.session()->prayerEnds(), solvedAt + std::chrono::minutes(20));
    h.advance(20 * 60);
    EXPECT_TRUE(h.session()->prayerDone());
}

TEST(PhaseScenario, AmenAfterThePrayerTimeOpensTheCelebration)
{
    EngineHarness h;
    Alarm alarm = h.addAlarm(6, 0);
    alarm.prayerMinutes = 10;
    h.controller().fire({.alarm = alarm});
    h.solveAll();
    // The answer counts once the prayer time is over. Accepted earlier, it would let the user skip
    // the prayer straight after the mission.
    h.report(&RingingActions::amen); // too early: nothing
    EXPECT_EQ(h.session()->phase(), Phase::prayer);
    h.advance(600);
    h.report(&RingingActions::amen);
    EXPECT_EQ(h.session()->phase(), Phase::celebration);
    // The hold that keeps the Mac awake for the ring lasts through the prayer and is let go when
    // the celebration opens.
    EXPECT_FALSE(h.power.ringingHeld);
}

// An evolution keeps the celebration open for 22.1 s instead of 10 s and takes the place of the
// sunrise sound. A fresh harness per round keeps the counts of stops and hides at one.
TEST(PhaseScenario, CelebrationClosesByItselfLaterAfterAnEvolution)
{
    for (const bool evolves : {false, true}) {
        EngineHarness h;
        if (evolves)
            h.store.gardenRecord.growthPoints = 25; // the wake's 11 points reach stage 1
        const auto alarm = h.addAlarm(6, 0);
        h.controller().fire({.alarm = alarm});
        h.solveAll();
        EXPECT_EQ(h.session()->didEvolve(), evolves);
        EXPECT_EQ(h.sounds.contains(AppSound::sunrise), !evolves);
        const double closesAfter = evolves ? 22.1 : 10.0;
        // Stops a tenth of a second before the expected close, so closing too early fails as well
        // as closing too late.
        h.advance(closesAfter - 0.1);
        EXPECT_TRUE(h.session());
        h.advance(0.1);
        EXPECT_FALSE(h.session());
        EXPECT_EQ(h.jingle.stops, 1);
        EXPECT_FALSE(h.lidGuard.protecting);
        EXPECT_EQ(h.appDelegate.hides, 1);
    }
}

TEST(PhaseScenario, CelebrationFetchesTheWeatherForItsSession)
{
    EngineHarness h;
    const auto alarm = h.addAlarm(6, 0);
    h.controller().fire({.alarm = alarm});
    h.solveAll();
    ASSERT_EQ(h.weather.pending.size(), 1u);
    auto owner = std::make_shared<int>(0);
    // The aliasing constructor shares ownership of the int while pointing at it as a WeatherInfo.
    // The test compares the pointer's identity and nothing more; no weather field may be read
    // through it.
    std::shared_ptr<const WeatherInfo> info(owner, reinterpret_cast<const WeatherInfo*>(owner.get()));
    h.weather.answer(info);
    EXPECT_EQ(h.session()->weather(), info);
}

TEST(PhaseScenario, HardcoreCheckPassesWithInputEveryFiftySeconds)
{
    EngineHarness h;
    Alarm alarm = h.addAlarm(6, 0);
    alarm.hardcoreCheck = true;
    alarm.awakeCheck = true;
    h.controller().fire({.alarm = alarm});
    h.solveAll();
    h.report(&RingingActions::startDay);
    ASSERT_EQ(h.session()->phase(), Phase::hardcoreCheck);
    EXPECT_EQ(h.hardcoreWindow.showCalls, 1);
    // Six gaps of 50 s add up to the five minutes of the check, and each stays under the 60 s of
    // idleness that would ring again. The check ends during the sixth advance, before the last
    // touch.
    for (int i = 0; i < 6; ++i) {
        h.advance(50);
        h.idleTime.touch();
    }
    EXPECT_FALSE(h.session());
    EXPECT_EQ(h.hardcoreWindow.finishCalls, 1);
    EXPECT_TRUE(h.sounds.contains(AppSound::up));
    EXPECT_FALSE(h.power.preFireHeld);
    // The end of the check gives the Idle Guard a tick straight away.
    EXPECT_EQ(h.idleGuard.ticks, 1);
    h.advance(600); // only the hardcore check ran: no awake check follows
    EXPECT_FALSE(h.session());
}

TEST(PhaseScenario, HardcoreCheckCountsIdlenessFromItsStartAndShowsWholeSeconds)
{
    EngineHarness h;
    Alarm alarm = h.addAlarm(6, 0);
    alarm.hardcoreCheck = true;
    // The last input lies 20 s before the check. Counted from there, the limit of 60 s would be
    // reached after 40 s; counted from the check's start it takes the full 60.
    h.idleTime.lastInput = h.time.now() - secs(20);
    h.controller().fire({.alarm = alarm});
    h.solveAll();
    h.report(&RingingActions::startDay);
    const auto check = h.session();
    h.advance(1.2);
    // At 1.2 s, 58.8 s remain and are shown as 59, while the elapsed time shows 1: the remainder
    // is rounded up and the elapsed time down.
    EXPECT_EQ(check->hardcoreIdleRemainingSeconds(), 59);
    EXPECT_EQ(check->hardcoreElapsedSeconds(), 1);
    h.advance(57.8);
    // The same session object, not merely one in the same phase: 1.2 + 57.8 makes 59 s, one short
    // of the limit.
    EXPECT_EQ(h.session(), check); // 59 s in: not yet
    h.advance(1);
    ASSERT_TRUE(h.session());
    EXPECT_EQ(h.session()->phase(), Phase::ringing);
    EXPECT_TRUE(h.session()->isRecheck());
    h.solveAll();
    h.report(&RingingActions::startDay);
    EXPECT_EQ(h.session()->phase(), Phase::hardcoreCheck); // a fresh five minutes
}

// Runs the wait twice: the first check goes unanswered for five minutes and becomes a recheck, the
// second is confirmed. Solving the recheck must therefore arrange another awake check.
TEST(PhaseScenario, AwakeCheckComesBackAfterFiveMinutesAndRingsAgainWhenUnanswered)
{
    EngineHarness h;
    h.volume.outputs["default"].volume = 0.3f;
    Alarm alarm = h.addAlarm(6, 0);
    alarm.awakeCheck = true;
    h.controller().fire({.alarm = alarm});
    h.solveAll();
    h.report(&RingingActions::startDay);
    EXPECT_FALSE(h.session());
    // No session is on screen during the wait, yet the lid guard stays on and a hardware wake is
    // set for the check, so that it can come even if the Mac sleeps.
    EXPECT_TRUE(h.lidGuard.protecting);
    EXPECT_EQ(h.power.scheduledWakes.back(), h.time.now() + secs(300));
    h.advance(300);
    ASSERT_EQ(h.session()->phase(), Phase::awakeCheck);
    EXPECT_EQ(h.audio.starts.back().sound.tone, SynthTone::chimes);
    EXPECT_FLOAT_EQ(h.audio.starts.back().startVolume, 0.6f);
    EXPECT_EQ(h.ringingWindows.lastLook.mode, RingScreenLook::Mode::immersive);
    h.advance(300);
    ASSERT_EQ(h.session()->phase(), Phase::ringing);
    EXPECT_TRUE(h.session()->isRecheck());

    h.solveAll();
    h.report(&RingingActions::startDay);
    h.advance(300);
    h.report(&RingingActions::awakeConfirmed);
    EXPECT_FALSE(h.session());
    EXPECT_FALSE(h.audio.playing);
    // The user's own volume is back at 0.3 after two rings and two checks, so none of them may
    // take a raised level for the original.
    EXPECT_FLOAT_EQ(h.volume.outputs["default"].volume, 0.3f);
    EXPECT_TRUE(h.sounds.contains(AppSound::up));
    EXPECT_FALSE(h.lidGuard.protecting);
}

// One sleep during a ring. The time asleep is in seconds, and the last field is whether the sound
// should be extra loud after the wake.
struct SleepCase {
    bool extraLoud;
    double slept;
    bool comesBackLoud;
};

class SleepRecovery : public ::testing::TestWithParam<SleepCase> {};

TEST_P(SleepRecovery, RingComesBackAfterTheWakeExtraLoudOnlyAfterThirtySecondsAsleep)
{
    const auto c = GetParam();
    Ringing h(c.extraLoud);
    h.advance(5);
    h.input.press(); // keeps the escalation away before sleep
    h.time.runPending();
    // Sleep starts 25 s into the ring, before the thirty-second escalation and inside the quiet
    // hold. Loudness after the wake therefore comes from the recovery, not from an escalation that
    // had already happened.
    h.advance(20);
    h.sleepEvents.willSleep.notify();
    EXPECT_FALSE(h.audio.playing);
    h.time.jumpTo(h.time.now() + secs(c.slept));
    h.sleepEvents.didWake.notify();
    // Recovery waits a moment after the wake; 0.8 s is enough for it to have run.
    h.advance(0.8);
    EXPECT_TRUE(h.audio.playing);
    EXPECT_EQ(h.audio.loud, c.comesBackLoud);
    EXPECT_EQ(h.ringingWindows.rebuilds, 1);
}

// Loud needs both conditions: 120 s asleep with extra loud set qualifies, 10 s asleep is too
// short, and 120 s without the setting stays normal.
INSTANTIATE_TEST_SUITE_P(PhaseScenario, SleepRecovery,
                         ::testing::Values(SleepCase{true, 120, true}, SleepCase{true, 10, false},
                                           SleepCase{false, 120, false}));

TEST(PhaseScenario, GentleWakeAsleepPastItsAlarmTimeBecomesARingAtTheWake)
{
    EngineHarness h(mondayAt(6, 55));
    Alarm& alarm = h.addAlarm(7, 0);
    alarm.gentleWake = true;
    alarm.extraLoud = true;
    h.controller().scheduler().start();
    ASSERT_EQ(h.session()->phase(), Phase::gentle);
    h.advanceTo(mondayAt(6, 56));
    h.sleepEvents.willSleep.notify();
    h.time.jumpTo(mondayAt(7, 3));
    // The clock now reads 07:03, three minutes past the alarm, so there is no sunrise left to
    // resume. Seven minutes asleep also exceed the thirty seconds, hence the extra loud return.
    h.sleepEvents.didWake.notify();
    h.advance(0.8);
    EXPECT_EQ(h.session()->phase(), Phase::ringing);
    EXPECT_TRUE(h.audio.loud);
}

TEST(PhaseScenario, GentleWakeAsleepInsideItsLeadResumesTheSunriseWhereTheClockStands)
{
    EngineHarness h(mondayAt(6, 55));
    Alarm& alarm = h.addAlarm(7, 0);
    alarm.gentleWake = true;
    alarm.volume = 1.0;
    h.controller().scheduler().start();
    h.advanceTo(mondayAt(6, 56));
    h.sleepEvents.willSleep.notify();
    h.time.jumpTo(mondayAt(6, 57, 59));
    h.sleepEvents.didWake.notify();
    // The sunrise runs from 06:55 to 07:00. At 06:58:00 three of its five minutes are gone, giving
    // 0.6, and one minute later 0.8. Time asleep counts as progress.
    h.advance(1.0);
    EXPECT_NEAR(h.session()->sunriseProgress(), 0.6, 0.01);
    // The volume rises in a line from 0.04 at the start to 1.0 at the end, so progress 0.6 gives
    // 0.616. The tolerance covers the recovery running slightly before the full second.
    EXPECT_NEAR(h.audio.starts.back().startVolume, 0.6 * 0.96 + 0.04, 0.01);
    h.advance(60);
    EXPECT_NEAR(h.session()->sunriseProgress(), 0.8, 0.01);
}

TEST(PhaseScenario, TwoWakesHalfASecondApartRecoverOnce)
{
    Ringing h;
    h.sleepEvents.willSleep.notify();
    h.sleepEvents.didWake.notify();
    h.advance(0.5);
    // The second wake restarts the delay. At 1.0 s, only half a second after it, nothing has been
    // rebuilt; at 1.3 s, 0.8 s after it, a single rebuild has covered both wakes.
    h.sleepEvents.didWake.notify();
    h.advance(0.5);
    EXPECT_EQ(h.ringingWindows.rebuilds, 0);
    h.advance(0.3);
    EXPECT_EQ(h.ringingWindows.rebuilds, 1);
}

TEST(PhaseScenario, NothingWakesTheIdleControllerMoreOftenThanTheTick)
{
    EngineHarness h;
    h.controller().scheduler().start();
    // Work left over from starting runs first, so it is not measured as a wake-up.
    h.time.runPending();
    ASSERT_FALSE(h.session());
    TimePoint last = h.time.now();
    for (int wakeups = 0; wakeups < 30; ++wakeups) {
        const TimePoint due = h.time.nextDue();
        // The maximum stands for no timer at all. An idle controller must still have its next tick
        // planned, and the clock must not be moved to that value.
        ASSERT_NE(due, TimePoint::max());
        // Two timers out of step would show here as a short gap even if each kept its own five
        // seconds, so idle work has to share the tick.
        EXPECT_GE(due - last, secs(5)) << "a timer fires sooner than the scheduler's tick";
        h.time.advanceTo(due);
        last = due;
    }
}

TEST(PhaseScenario, HealthWatchBringsBackASoundThatStopped)
{
    Ringing h;
    const auto startsBefore = h.audio.starts.size();
    // The sound dies without the controller being told. The health watch must notice within two
    // seconds and start it again exactly once.
    h.audio.playing = false;
    h.advance(2);
    EXPECT_EQ(h.audio.starts.size(), startsBefore + 1);
    EXPECT_TRUE(h.audio.playing);
}

} // namespace
} // namespace quellora::testing
