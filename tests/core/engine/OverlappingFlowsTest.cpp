// No due alarm, snooze return or wake-up check is lost while another flow is
// on screen; the next alarm's hardware wake catches up after a ring; a wake
// from sleep outside the audible phases leaves volume and holds alone; the
// hardcore check's baseline only discounts idleness from before it began.
#include "core/guards/SerialLaunchAgent.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

namespace quellora::testing {
namespace {

using Phase = RingingSession::Phase;
using Trigger = RingingSession::Trigger;

// Both alarms share 07:00, so one scheduler pass finds them due together. The one added first gets
// the screen and the other has to wait for it, not be dropped as already handled.
TEST(OverlappingFlows, TwoAlarmsDueInOnePassRingOneAfterTheOther)
{
    EngineHarness h;
    const auto first = h.addAlarm(7, 0).id;
    const auto second = h.addAlarm(7, 0).id;
    h.controller().scheduler().start();
    h.advanceTo(mondayAt(7, 0, 5));
    ASSERT_TRUE(h.session());
    EXPECT_EQ(h.session()->alarm().id, first);
    EXPECT_TRUE(h.controller().isRingingActive());

    // The test does not advance the clock from here on, so the second ring has to follow from the
    // first one ending rather than from a later tick.
    h.solveAll();
    h.report(&RingingActions::startDay);
    h.time.runPending();
    ASSERT_TRUE(h.session());
    EXPECT_EQ(h.session()->alarm().id, second);
    EXPECT_EQ(h.session()->phase(), Phase::ringing);
}

// The celebration opens at 06:59:55 and, left alone, closes ten seconds later, at 07:00:05. The
// 07:00 alarm falls due inside it: at 07:00:01 the celebration still stands, at 07:00:06 the ring
// has taken its place.
TEST(OverlappingFlows, AlarmDueDuringACelebrationRingsWhenItCloses)
{
    EngineHarness h(mondayAt(6, 59, 55));
    Alarm first = h.addAlarm(6, 59);
    const auto later = h.addAlarm(7, 0).id;
    // Fired by hand because the clock already stands past 06:59. The scheduler starts after the
    // celebration is up, so its first look at the 07:00 alarm happens with another flow on screen.
    h.controller().fire({.alarm = first});
    h.solveAll();
    ASSERT_EQ(h.session()->phase(), Phase::celebration);
    h.controller().scheduler().start();
    h.advanceTo(mondayAt(7, 0, 1));
    EXPECT_EQ(h.session()->phase(), Phase::celebration);
    h.advanceTo(mondayAt(7, 0, 6));
    ASSERT_TRUE(h.session());
    EXPECT_EQ(h.session()->alarm().id, later);
    EXPECT_EQ(h.session()->phase(), Phase::ringing);
}

// A preview has no claim to the screen against a real alarm. Nothing here solves or closes it, so
// the due alarm itself must end it.
TEST(OverlappingFlows, AlarmDueDuringAPreviewEndsThePreviewAndRings)
{
    EngineHarness h(mondayAt(6, 59));
    const auto due = h.addAlarm(7, 0).id;
    Alarm tried;
    h.controller().preview(tried);
    ASSERT_TRUE(h.session()->isPreview());
    h.controller().scheduler().start();
    h.advanceTo(mondayAt(7, 0, 5));
    ASSERT_TRUE(h.session());
    EXPECT_FALSE(h.session()->isPreview());
    EXPECT_EQ(h.session()->alarm().id, due);
}

TEST(OverlappingFlows, SnoozeReturnDuringAnotherRingRingsAfterIt)
{
    EngineHarness h(mondayAt(5, 59, 58));
    Alarm& snoozedAlarm = h.addAlarm(6, 0);
    snoozedAlarm.snoozeMinutes = 2;
    // The id is copied before the next addAlarm, so nothing below depends on the reference staying
    // valid once another alarm is stored.
    const auto snoozed = snoozedAlarm.id;
    const auto other = h.addAlarm(6, 1).id;
    h.controller().scheduler().start();
    h.advanceTo(mondayAt(6, 0, 4));
    ASSERT_TRUE(h.session());
    ASSERT_EQ(h.session()->alarm().id, snoozed);
    // Snoozed at 06:00:04 for two minutes, the ring is due back at 06:02:04. The 06:01 alarm
    // starts in between and is still unanswered then, so the return has to wait.
    h.report(&RingingActions::snooze);
    h.advanceTo(mondayAt(6, 2, 10)); // the snooze ran out during the other ring
    EXPECT_EQ(h.session()->alarm().id, other);
    EXPECT_TRUE(h.controller().isRingingActive());
    h.solveAll();
    h.report(&RingingActions::startDay);
    h.time.runPending();
    ASSERT_TRUE(h.session());
    EXPECT_EQ(h.session()->alarm().id, snoozed);
    // A count of one shows that this is the snoozed ring continued, not a fresh ring of the same
    // alarm, which would have no snooze behind it.
    EXPECT_EQ(h.session()->snoozeCount(), 1);
}

// Each alarm needs a snooze of its own. With a single shared slot, snoozing b would overwrite a's
// return. Here b is back after 60 s and a after 120 s, the reverse of the order in which they were
// snoozed.
TEST(OverlappingFlows, TwoSnoozesOfDifferentAlarmsBothComeBack)
{
    EngineHarness h;
    // These are copies: the changed snooze lengths travel with the fired request and do not reach
    // the stored alarms.
    Alarm a = h.addAlarm(6, 0);
    a.snoozeMinutes = 2;
    Alarm b = h.addAlarm(6, 0);
    b.snoozeMinutes = 1;
    h.controller().fire({.alarm = a});
    h.report(&RingingActions::snooze);
    h.controller().fire({.alarm = b});
    h.report(&RingingActions::snooze);
    h.advance(60);
    ASSERT_TRUE(h.session());
    EXPECT_EQ(h.session()->alarm().id, b.id);
    // The pending snooze is a's, with a minute left to run while b rings.
    EXPECT_TRUE(h.controller().isSnoozePending());
    h.solveAll();
    h.report(&RingingActions::startDay);
    h.advance(60);
    ASSERT_TRUE(h.session());
    EXPECT_EQ(h.session()->alarm().id, a.id);
}

TEST(OverlappingFlows, AwakeCheckFallingDueDuringAnotherRingIsAskedAfterIt)
{
    EngineHarness h;
    Alarm checked = h.addAlarm(6, 0);
    checked.awakeCheck = true;
    Alarm other = h.addAlarm(6, 4);
    h.controller().fire({.alarm = checked});
    h.solveAll();
    h.report(&RingingActions::startDay);
    // The awake check is due 300 s after the day was started. The other ring begins at 240 s and
    // the next step ends at 301 s, one second past the check's time.
    h.advance(240);
    h.controller().fire({.alarm = other});
    h.advance(61); // the awake check's time came during the other ring
    EXPECT_EQ(h.session()->alarm().id, other.id);
    h.solveAll();
    h.report(&RingingActions::startDay);
    h.time.runPending();
    ASSERT_TRUE(h.session());
    EXPECT_EQ(h.session()->phase(), Phase::awakeCheck);
    EXPECT_EQ(h.session()->alarm().id, checked.id);
}

// Two flows want the screen when the celebration ends: the hardcore check of the alarm just solved
// and the 07:00 alarm. The ring goes first, and the check must survive that whole ring and still
// belong to the 06:59 alarm.
TEST(OverlappingFlows, HardcoreCheckBehindARingThatFellDueAtTheCelebrationsEndStartsAfterIt)
{
    EngineHarness h(mondayAt(6, 59, 55));
    Alarm hardcore = h.addAlarm(6, 59);
    hardcore.hardcoreCheck = true;
    h.addAlarm(7, 0);
    h.controller().fire({.alarm = hardcore});
    h.solveAll();
    // One second past 07:00, yet before the celebration would close by itself at 07:00:05. The
    // test never starts the scheduler, so the ring does not rest on its tick.
    h.advanceTo(mondayAt(7, 0, 1));
    // The celebration's end rescans: the 07:00 alarm rings before the check.
    h.report(&RingingActions::startDay);
    EXPECT_EQ(h.session()->phase(), Phase::ringing);
    h.solveAll();
    h.report(&RingingActions::startDay);
    h.time.runPending();
    ASSERT_TRUE(h.session());
    EXPECT_EQ(h.session()->phase(), Phase::hardcoreCheck);
    EXPECT_EQ(h.session()->alarm().id, hardcore.id);
}

TEST(HardwareWakeAfterRings, NextAlarmsWakeIsScheduledOnceTheRingHasEnded)
{
    EngineHarness h(mondayAt(5, 59, 58));
    h.addAlarm(6, 0).repeatDays.clear();
    h.controller().scheduler().start();
    h.advanceTo(mondayAt(6, 0, 4));
    ASSERT_TRUE(h.session());
    // A new alarm is added during the ring: the report arrives while it is up.
    h.addAlarm(8, 0);
    h.controller().scheduler().rescan();
    // Forgets the wakes requested so far, so the count of one below covers just what the end of
    // the ring asks for.
    h.power.scheduledWakes.clear();
    h.solveAll();
    h.report(&RingingActions::startDay);
    h.time.runPending();
    ASSERT_EQ(h.power.scheduledWakes.size(), 1u);
    // 08:00 less a lead of two minutes.
    EXPECT_EQ(h.power.scheduledWakes.front(), mondayAt(7, 58));
}

TEST(WakeFromSleep, DuringTheCelebrationRaisesNoVolumeAndTakesNoHold)
{
    EngineHarness h;
    h.volume.outputs["default"].volume = 0.2f;
    const auto alarm = h.addAlarm(6, 0);
    h.controller().fire({.alarm = alarm});
    h.solveAll();
    ASSERT_EQ(h.session()->phase(), Phase::celebration);
    ASSERT_FLOAT_EQ(h.volume.outputs["default"].volume, 0.2f);
    h.sleepEvents.willSleep.notify();
    h.advance(2);
    h.sleepEvents.didWake.notify();
    // A second is enough for the recovery that follows a wake, and the three seconds in all stay
    // inside the ten-second celebration. The windows are rebuilt once, while volume and hold stay
    // untouched.
    h.advance(1);
    EXPECT_FLOAT_EQ(h.volume.outputs["default"].volume, 0.2f);
    EXPECT_FALSE(h.power.ringingHeld);
    EXPECT_EQ(h.ringingWindows.rebuilds, 1);
}

TEST(HardcoreCheck, BaselineIsDroppedOnceTheUserHasMoved)
{
    EngineHarness h;
    Alarm alarm = h.addAlarm(6, 0);
    alarm.hardcoreCheck = true;
    // The check starts with 20 s of idleness already on the system's counter. That is the baseline
    // it subtracts, so the user is not charged for time before the check.
    h.idleTime.lastInput = h.time.now() - secs(20);
    h.controller().fire({.alarm = alarm});
    h.solveAll();
    h.report(&RingingActions::startDay);
    ASSERT_EQ(h.session()->phase(), Phase::hardcoreCheck);
    h.advance(30);
    h.idleTime.touch(); // system idle 50 s -> 0: below the 20 s baseline
    h.advance(59);
    ASSERT_TRUE(h.session());
    EXPECT_EQ(h.session()->phase(), Phase::hardcoreCheck);
    h.advance(1);
    // Sixty seconds after moving, not eighty: the old baseline no longer counts.
    ASSERT_TRUE(h.session());
    EXPECT_EQ(h.session()->phase(), Phase::ringing);
    EXPECT_TRUE(h.session()->isRecheck());
}

TEST(LaunchAgentSync, GetsTheNewestScheduleAndOverlapsCollapse)
{
    EngineHarness h;
    h.store.prefs.launchAtLogin = true;
    h.store.prefs.lidGuardEnabled = true;
    h.addAlarm(7, 0);
    h.controller().syncLaunchAgentSchedule();
    h.store.prefs.overnightGuardEnabled = true;
    h.addAlarm(8, 0);
    h.controller().syncLaunchAgentSchedule();
    ASSERT_EQ(h.launchAgent.synced.size(), 2u);
    // The first schedule was taken with the overnight guard off and must stay without lead hours,
    // even though the preference has changed since.
    EXPECT_FALSE(h.launchAgent.synced[0].overnightLeadHours);
    EXPECT_EQ(h.launchAgent.synced[1].overnightLeadHours, 12);
    EXPECT_EQ(h.launchAgent.synced[1].alarms.size(), 2u);

    // Declared outside the block so that it outlives the agent, whose callback writes to it.
    // Closing the block destroys the agent before the results are read.
    std::vector<std::size_t> written;
    {
        SerialLaunchAgent agent([&](const LaunchAgentSchedule& schedule) {
            written.push_back(schedule.alarms.size());
            return true;
        });
        // The number of alarms identifies each schedule. Earlier ones may be skipped, so the
        // number of writes is not checked, but the last one written has to be the fiftieth.
        for (std::size_t n = 1; n <= 50; ++n)
            agent.sync(LaunchAgentSchedule{std::vector<Alarm>(n), std::nullopt});
    }
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back(), 50u);
}

} // namespace
} // namespace quellora::testing

namespace quellora::testing {
namespace {

TEST(OverlappingFlows, AlarmDueDuringAnIdleGuardRingOfTheSameAlarmRingsAfterIt)
{
    // The Idle Guard ring records nothing and marks nothing: it cannot stand
    // for the alarm's own occurrence.
    EngineHarness h(mondayAt(6, 58));
    const Alarm alarm = h.addAlarm(7, 0);
    h.controller().scheduler().start();
    h.controller().fire({.alarm = alarm, .trigger = RingingSession::Trigger::idleGuard, .idleMinutes = 12});
    h.advanceTo(mondayAt(7, 0, 5));
    ASSERT_EQ(h.session()->trigger(), RingingSession::Trigger::idleGuard);
    // Solving the mission is enough to end an Idle Guard ring: no startDay is reported, and the
    // scheduled ring is expected at once.
    h.solveAll();
    ASSERT_TRUE(h.session());
    EXPECT_EQ(h.session()->alarm().id, alarm.id);
    EXPECT_EQ(h.session()->trigger(), RingingSession::Trigger::scheduled);
    EXPECT_EQ(h.session()->phase(), RingingSession::Phase::ringing);
}

TEST(HardwareWakeAfterRings, AnEditDuringASnoozeKeepsTheSnoozesWake)
{
    EngineHarness h(mondayAt(6, 59, 58));
    h.store.prefs.wakeMacFromSleep = true;
    Alarm& snoozed = h.addAlarm(7, 0);
    snoozed.snoozeMinutes = 5;
    h.controller().scheduler().start();
    h.advanceTo(mondayAt(7, 0, 4));
    ASSERT_TRUE(h.session());
    h.report(&RingingActions::snooze);
    // The snooze taken at 07:00:04 ends at 07:05:04, and the wake is set for that very moment,
    // with no lead taken off.
    ASSERT_EQ(h.power.scheduledWakes.back(), mondayAt(7, 0, 4) + Millis(5 * 60 * 1000));
    // A new alarm becomes the next one while the snooze runs.
    h.addAlarm(9, 0);
    h.controller().scheduler().rescan();
    // Proves that the rescan took up the new alarm. Without this, the wake check below would also
    // pass if the rescan had done nothing.
    ASSERT_EQ(h.controller().nextFire(), mondayAt(9, 0));
    ASSERT_FALSE(h.power.scheduledWakes.empty());
    EXPECT_EQ(h.power.scheduledWakes.back(), mondayAt(7, 0, 4) + Millis(5 * 60 * 1000));
    // Once the snoozed ring is over the new alarm gets its wake.
    h.advanceTo(mondayAt(7, 5, 10));
    ASSERT_TRUE(h.session());
    h.solveAll();
    h.report(&RingingActions::startDay);
    h.time.runPending();
    ASSERT_FALSE(h.power.scheduledWakes.empty());
    EXPECT_EQ(h.power.scheduledWakes.back(), mondayAt(9, 0) - Millis(h.store.prefs.effectiveWakeLeadMinutes() * 60 * 1000));
}

} // namespace
} // namespace quellora::testing
