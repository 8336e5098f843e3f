/*
 * Checks how the engine follows the store: which edits make an alarm ring, which make the launch
 * agent be rewritten, and how often. Most tests edit h.store directly, announce the edit with
 * scheduleChanges or settingsChanges, and then call h.time.runPending(), where the engine's
 * reaction takes place. The launch agent fake keeps a list of its syncs, so the tests count
 * entries to prove that writes were merged and read the last entry to see what was handed over.
 * The final test needs no signal, because it asks the controller directly.
 */
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

namespace quellora::testing {
namespace {

// A writer edits the store and says nothing else; the engine hears the
// store's signal and follows before the turn is over.

TEST(StoreFollowUp, AnAlarmSwitchedOnInTheStoreRingsWithinTheSameTurn)
{
    EngineHarness h(mondayAt(6, 59, 59));
    Alarm& alarm = h.addAlarm(7, 0);
    alarm.isEnabled = false;
    h.controller();
    h.advanceTo(mondayAt(7, 0, 1)); // no timed pass runs: the scheduler was never started

    // The clock stands at 07:00:01, so the alarm becomes enabled one second after its occurrence;
    // the ring depends on the scheduler still accepting one that has just gone by.
    h.store.find(alarm.id)->isEnabled = true;
    h.store.scheduleChanges();
    EXPECT_FALSE(h.session()) << "the write itself runs nothing";
    h.time.runPending();
    ASSERT_TRUE(h.session()) << "the scheduler saw the write before the next timed pass";
    EXPECT_EQ(h.session()->alarm().id, alarm.id);
}

TEST(StoreFollowUp, SeveralWritesInOneTurnRewriteTheLaunchAgentOnceWithTheLastOfThem)
{
    EngineHarness h;
    h.store.prefs.launchAtLogin = true;
    h.controller().scheduler().start();
    // The start itself must sync nothing, otherwise the single entry counted below could not be
    // credited to the writes.
    ASSERT_TRUE(h.launchAgent.synced.empty());

    h.addAlarm(7, 0);
    h.store.scheduleChanges();
    h.addAlarm(8, 0);
    h.store.scheduleChanges();
    h.store.prefs.lidGuardEnabled = true;
    h.store.prefs.overnightGuardEnabled = true; // gives the agent an overnight lead
    h.store.settingsChanges();
    h.time.runPending();

    // Three signals of two kinds were sent before the queue ran, and they end in one sync. The two
    // alarms and the lead of 12 hours show that it read the store after the last edit, not at the
    // first signal.
    ASSERT_EQ(h.launchAgent.synced.size(), 1u);
    EXPECT_EQ(h.launchAgent.synced.back().alarms.size(), 2u);
    EXPECT_EQ(h.launchAgent.synced.back().overnightLeadHours, 12);

    h.advance(60);
    EXPECT_EQ(h.launchAgent.synced.size(), 1u) << "nothing changed since";
}

// A rewrite that failed leaves the agent behind the alarms; whatever the
// user writes next, even a setting the agent does not read, tries it again.
TEST(StoreFollowUp, AFailedLaunchAgentRewriteIsTriedAgainAtTheNextWriteOfAnyKind)
{
    struct Write {
        const char* name;
        void (*apply)(EngineHarness&);
    };
    const Write writes[] = {
        {"a setting the agent does not read",
         [](EngineHarness& h) {
             h.store.prefs.use24HourClock = !h.store.prefs.use24HourClock;
             h.store.settingsChanges();
         }},
        {"the lid guard switched on without overnight protection",
         [](EngineHarness& h) {
             h.store.prefs.lidGuardEnabled = true;
             h.store.settingsChanges();
         }},
        {"an alarm switched off",
         [](EngineHarness& h) {
             h.store.alarmList.front().isEnabled = false;
             h.store.scheduleChanges();
         }},
    };
    for (const auto& write : writes) {
        SCOPED_TRACE(write.name);
        EngineHarness h;
        h.store.prefs.launchAtLogin = true;
        h.addAlarm(7, 0);
        h.controller().scheduler().start();
        // Set after the start, so the failure hits the rewrite caused by the two guard settings
        // below.
        h.launchAgent.failWrites = true;
        h.store.prefs.overnightGuardEnabled = true;
        h.store.prefs.lidGuardEnabled = true;
        h.store.settingsChanges();
        h.time.runPending();
        // The fake lists a failed attempt too, hence one entry here and two after the retry.
        ASSERT_EQ(h.launchAgent.synced.size(), 1u);
        ASSERT_TRUE(h.launchAgent.syncFailed());

        h.launchAgent.failWrites = false;
        write.apply(h);
        h.time.runPending();
        ASSERT_EQ(h.launchAgent.synced.size(), 2u) << "tried again";
        EXPECT_EQ(h.launchAgent.synced.back().alarms.size(), 1u);
        EXPECT_FALSE(h.launchAgent.syncFailed());

        // The first case retried after this same kind of write. With the rewrite done it must
        // cause no sync, so the retry hangs on the earlier failure and not on the signal.
        h.store.prefs.use24HourClock = !h.store.prefs.use24HourClock;
        h.store.settingsChanges();
        h.time.runPending();
        EXPECT_EQ(h.launchAgent.synced.size(), 2u) << "written since: nothing to try again";
    }
}

TEST(StoreFollowUp, TheEnginesOwnWritesAtARingsEndRewriteTheLaunchAgentOnce)
{
    EngineHarness h(mondayAt(6, 59, 58));
    h.store.prefs.launchAtLogin = true;
    Alarm& alarm = h.addAlarm(7, 0);
    alarm.repeatDays.clear(); // one-shot: the ring's end turns it off
    h.controller().scheduler().start();
    h.advanceTo(mondayAt(7, 0, 4));
    ASSERT_TRUE(h.session());

    h.solveAll();
    h.advance(60);
    // Ending the ring changes the store more than once. The minute of passes gives a second sync
    // time to show up before the count is taken.
    ASSERT_EQ(h.launchAgent.synced.size(), 1u) << "marked triggered and the wake recorded: one sync";
    ASSERT_EQ(h.launchAgent.synced.back().alarms.size(), 1u);
    EXPECT_FALSE(h.launchAgent.synced.back().alarms.front().isEnabled) << "the agent no longer starts for it";
}

TEST(StoreFollowUp, SkippingTheNextOccurrenceRewritesTheLaunchAgentOnce)
{
    EngineHarness h(mondayAt(6, 0));
    h.store.prefs.launchAtLogin = true;
    const Uuid id = h.addAlarm(23, 0).id;
    h.controller().scheduler().start();

    h.controller().skipNext(id);
    h.time.runPending();
    ASSERT_EQ(h.launchAgent.synced.size(), 1u);
    EXPECT_TRUE(h.launchAgent.synced.back().alarms.front().skipNextDate);
}

TEST(StoreFollowUp, TheNextFireFromAnyMomentReadsTheStoreAsItIsNow)
{
    EngineHarness h;
    Alarm& alarm = h.addAlarm(7, 0);
    const Uuid id = alarm.id;
    AlarmController& controller = h.controller();
    const auto tuesdayAt7 = mondayAt(7, 0) + std::chrono::hours(24);

    EXPECT_EQ(controller.nextFire(mondayAt(6, 0)), mondayAt(7, 0));
    // One second past Monday's 07:00 that occurrence no longer counts, so the answer is a day
    // later.
    EXPECT_EQ(controller.nextFire(mondayAt(7, 0, 1)), tuesdayAt7) << "a moment other than now";

    controller.skipNext(id);
    EXPECT_EQ(controller.nextFire(mondayAt(6, 0)), tuesdayAt7);
    // No signal is sent and nothing pending is run, so the answer can change only if nextFire
    // reads the alarm itself at the time of the call.
    h.store.find(id)->isEnabled = false;
    EXPECT_EQ(controller.nextFire(mondayAt(6, 0)), std::nullopt);
}

} // namespace
} // namespace quellora::testing
