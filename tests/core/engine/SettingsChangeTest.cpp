/*
 * Changes preferences in the harness's store and checks what the engine then does to the scheduled
 * wakes and the launch agent, both recorded by the harness. In a running engine, writing the
 * preference is only half of a change: settingsChanged() follows, and the recorded lists are read
 * after it. Call counts are compared as well as contents, so that repeated work shows up.
 */
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

namespace quellora::testing {
namespace {

TEST(SettingsChange, TurningWakeFromSleepOffCancelsTheWakeAlreadyScheduled)
{
    EngineHarness h(mondayAt(6, 0));
    h.store.prefs.wakeMacFromSleep = true;
    h.addAlarm(8, 0);
    h.controller().scheduler().start();
    ASSERT_EQ(h.power.scheduledWakes.size(), 1u);

    h.store.prefs.wakeMacFromSleep = false;
    h.controller().settingsChanged();
    EXPECT_TRUE(h.power.scheduledWakes.empty());
    // Reporting the same setting again must not cancel a second time, so the count is kept.
    const int cancels = h.power.cancelCalls;
    h.advance(60);
    h.controller().settingsChanged();
    EXPECT_TRUE(h.power.scheduledWakes.empty());
    EXPECT_EQ(h.power.cancelCalls, cancels) << "nothing left to cancel";

    h.store.prefs.wakeMacFromSleep = true;
    h.controller().settingsChanged();
    ASSERT_EQ(h.power.scheduledWakes.size(), 1u);
    EXPECT_EQ(h.power.scheduledWakes.front(),
              mondayAt(8, 0) - std::chrono::minutes(h.store.prefs.effectiveWakeLeadMinutes()));
}

TEST(SettingsChange, TurningWakeFromSleepOffDuringASnoozeKeepsTheSnoozesWakeUntilTheFlowEnds)
{
    // Two seconds before the alarm: with a pass every 5 s, the second is due at 07:00:03 and at
    // most a second late, so the alarm rings by 07:00:04.
    EngineHarness h(mondayAt(6, 59, 58));
    h.store.prefs.wakeMacFromSleep = true;
    h.addAlarm(7, 0).snoozeMinutes = 5;
    // Gives the engine a later alarm to schedule a wake for once the flow ends; without it the
    // last check would prove little.
    h.addAlarm(9, 0);
    h.controller().scheduler().start();
    h.advanceTo(mondayAt(7, 0, 4));
    ASSERT_TRUE(h.session());
    h.report(&RingingActions::snooze);
    const auto snoozeWake = mondayAt(7, 0, 4) + std::chrono::minutes(5);
    ASSERT_EQ(h.power.scheduledWakes.back(), snoozeWake);

    h.store.prefs.wakeMacFromSleep = false;
    h.controller().settingsChanged();
    ASSERT_FALSE(h.power.scheduledWakes.empty());
    EXPECT_EQ(h.power.scheduledWakes.back(), snoozeWake);

    h.advanceTo(mondayAt(7, 5, 10));
    ASSERT_TRUE(h.session());
    h.solveAll();
    h.report(&RingingActions::startDay);
    h.time.runPending();
    EXPECT_TRUE(h.power.scheduledWakes.empty()) << "no wake for the 9:00 alarm with the setting off";
}

TEST(SettingsChange, LaunchAtLoginAndTheOvernightLeadKeepTheLaunchAgentInStep)
{
    EngineHarness h;
    h.store.prefs.launchAtLogin = true;
    h.addAlarm(7, 0);
    h.controller();

    // Negated rather than set, so it is a change whatever the default.
    h.store.prefs.use24HourClock = !h.store.prefs.use24HourClock;
    h.controller().settingsChanged();
    EXPECT_TRUE(h.launchAgent.synced.empty()) << "a setting the agent does not read";

    h.store.prefs.lidGuardEnabled = true;
    h.store.prefs.overnightGuardEnabled = true;
    h.store.prefs.overnightGuardLeadHours = 9;
    h.controller().settingsChanged();
    ASSERT_EQ(h.launchAgent.synced.size(), 1u);
    EXPECT_EQ(h.launchAgent.synced.back().overnightLeadHours, 9);

    h.store.prefs.launchAtLogin = false;
    h.controller().settingsChanged();
    EXPECT_EQ(h.launchAgent.uninstallCalls, 1);
    // Changed while launch at login is off: the 10 must not be lost, and is written once the
    // setting is back on.
    h.store.prefs.overnightGuardLeadHours = 10;
    h.controller().settingsChanged();
    EXPECT_EQ(h.launchAgent.synced.size(), 1u) << "nothing is written while launch at login is off";

    h.store.prefs.launchAtLogin = true;
    h.controller().settingsChanged();
    ASSERT_EQ(h.launchAgent.synced.size(), 2u);
    EXPECT_EQ(h.launchAgent.synced.back().overnightLeadHours, 10);
    // Still 1: changing the lead while launch at login was off did not uninstall again.
    EXPECT_EQ(h.launchAgent.uninstallCalls, 1);
}

} // namespace
} // namespace quellora::testing
