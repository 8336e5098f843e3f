/*
 * Checks that each settings change is written to the store first and followed by the right calls
 * to the other parts, in the right order. The fixture gives the writer small ports that append to
 * one shared log, and a test compares that log as a whole, so an extra, missing or misplaced call
 * fails it. Other tests look at the stored values: ranges, explicit zeros and the defaults of the
 * idle guard. The last two connect the writer to the engine harness, where the effect of a write
 * appears once the pending work has run.
 */
#include "core/settings/SettingsWriter.h"

#include "support/Alarms.h"
#include "support/EngineHarness.h"
#include "support/fakes/FakeEffectSounds.h"
#include "support/fakes/FakeIdleGuardControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quellora::testing {
namespace {

// Each port writes into one log, so the order of the calls across the ports shows.
struct Log {
    std::vector<std::string> calls;
};

// Applies the edit before it logs, so a "store" entry means that prefs already holds the new
// value. It only refers to the log, which therefore has to outlive it.
class LoggingStore final : public SettingsStore {
public:
    explicit LoggingStore(Log& log) : m_log(log) {}
    const Settings& settings() const override { return prefs; }
    const std::vector<Alarm>& alarms() const override { return list; }
    void changeSettings(const std::function<void(Settings&)>& edit) override
    {
        edit(prefs);
        m_log.calls.push_back("store");
        if (afterChange)
            afterChange();
    }
    Settings prefs;
    std::vector<Alarm> list;
    std::function<void()> afterChange;

private:
    Log& m_log;
};

class LoggingShell final : public SettingsShell {
public:
    explicit LoggingShell(Log& log) : m_log(log) {}
    void refreshStatusTitle() override { m_log.calls.push_back("title"); }
    void applyTaskbarPresence() override { m_log.calls.push_back("taskbar"); }

private:
    Log& m_log;
};

// A test sets ticking to act as if the guard were in the middle of an evaluation. tick itself only
// logs and leaves that flag alone.
class LoggingIdleGuard final : public IdleGuardControl {
public:
    explicit LoggingIdleGuard(Log& log) : m_log(log) {}
    bool isTicking() const override { return ticking; }
    void tick() override { m_log.calls.push_back("guard tick"); }
    // Not logged, so a call to it would not show in the compared sequences.
    void setAwaitingReturn(bool) override {}
    bool ticking = false;

private:
    Log& m_log;
};

// The order of the members matters: the log is built before the ports that refer to it, and the
// writer after the ports it is given. Destruction runs the other way round.
struct WriterFixture : ::testing::Test {
    Log log;
    LoggingStore store{log};
    LoggingShell shell{log};
    LoggingIdleGuard guard{log};
    FakeEffectSounds sounds;
    // The store and the sounds are required, while the guard and the shell are passed as pointers
    // and may be missing, as the engine tests below show by leaving them out.
    SettingsWriter writer{{.store = store, .sounds = sounds, .idleGuard = &guard, .shell = &shell}};
    using Calls = std::vector<std::string>;
};

TEST_F(WriterFixture, EachPathRunsItsFollowUpsAfterTheStoreInOrder)
{
    // The setting is chosen by a pointer to its member, so one method serves several switches.
    writer.setSchedulingSwitch(&Settings::use24HourClock, true);
    EXPECT_TRUE(store.prefs.use24HourClock);
    writer.setVolumeFloor(0.45);
    writer.setRingLimitMinutes(10);
    writer.setLaunchAtLogin(false);
    EXPECT_EQ(log.calls, (Calls{"store", "store", "store", "store"}))
        << "nothing after the store: the engine follows it by itself";
    EXPECT_DOUBLE_EQ(store.prefs.volumeFloor, 0.45);
    EXPECT_FALSE(store.prefs.launchAtLogin);

    log.calls.clear();
    writer.setShowInDock(false);
    writer.setShowNextAlarmInMenuBar(false);
    // Each follow-up stands directly behind its own write, so the two changes are not gathered
    // into one.
    EXPECT_EQ(log.calls, (Calls{"store", "taskbar", "store", "title"}));
    EXPECT_EQ(store.prefs.showNextAlarmInMenuBar, false);

    log.calls.clear();
    writer.setIdleGuardKeepAwake(false);
    EXPECT_EQ(log.calls, (Calls{"store", "guard tick"}));
    // Simulates a change made while the guard is evaluating, where a tick would enter the guard a
    // second time.
    guard.ticking = true;
    log.calls.clear();
    writer.setIdleGuardKeepAwake(true);
    EXPECT_EQ(log.calls, (Calls{"store"})) << "no evaluation inside the guard's own";
}

TEST_F(WriterFixture, TheAwakeLeadIsAStoredSchedulingWriteWithinItsRange)
{
    ASSERT_FALSE(store.prefs.awakeLeadHours);
    writer.setAwakeLeadHours(12);
    EXPECT_EQ(store.prefs.awakeLeadHours, 12) << "the default is stored explicitly";
    // The range is 1 to 16 hours, both included: 0 is raised to 1 and 17 is cut to 16.
    writer.setAwakeLeadHours(0);
    EXPECT_EQ(store.prefs.awakeLeadHours, 1);
    writer.setAwakeLeadHours(17);
    EXPECT_EQ(store.prefs.awakeLeadHours, 16);
}

TEST_F(WriterFixture, RingLimitsAreStoredExplicitlySoNeverStaysNever)
{
    writer.setRingLimitMinutes(15);
    EXPECT_EQ(store.prefs.ringLimitMinutes, 15);
    // Zero means never and has to be stored as a value, because an unset limit is shown as the
    // default, 15 minutes for alarms and 5 for the idle guard.
    writer.setRingLimitMinutes(0);
    EXPECT_EQ(store.prefs.ringLimitMinutes, 0);
    writer.setIdleGuardRingLimit(5);
    EXPECT_EQ(store.prefs.idleGuard->ringLimitMinutes, 5);
    writer.setIdleGuardRingLimit(0);
    EXPECT_EQ(store.prefs.idleGuard->ringLimitMinutes, 0);
}

TEST_F(WriterFixture, SoundSwitchesPlayOnlyWhenTurnedOn)
{
    writer.setSoundEffects(false);
    writer.setCompanionVoice(false);
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_EQ(store.prefs.soundEffects, false);

    writer.setSoundEffects(true);
    writer.setCompanionVoice(true);
    // Two sounds after four calls: switching off stays silent. The size is asserted before the
    // entries are read.
    ASSERT_EQ(sounds.played.size(), 2u);
    EXPECT_EQ(sounds.played[0].sound, AppSound::on);
    EXPECT_FLOAT_EQ(sounds.played[0].volume, 1.0f);
    EXPECT_EQ(sounds.played[0].after, Millis(0));
    EXPECT_EQ(sounds.played[1].sound, AppSound::happy);
    EXPECT_FLOAT_EQ(sounds.played[1].volume, 0.8f);
    EXPECT_EQ(store.prefs.companionVoice, true);
}

TEST_F(WriterFixture, WithoutAShellTheShellSwitchesOnlyStore)
{
    // The shell can be taken away after construction. The writer then has to skip the title and
    // taskbar calls but still write.
    writer.setShell(nullptr);
    writer.setShowInDock(false);
    writer.setShowNextAlarmInMenuBar(true);
    EXPECT_EQ(log.calls, (Calls{"store", "store"}));
    EXPECT_FALSE(store.prefs.showInDock);
}

TEST_F(WriterFixture, TheFirstIdleGuardChangeStoresTheWholeDefaultConfiguration)
{
    ASSERT_FALSE(store.prefs.idleGuard);
    writer.setIdleGuardThreshold(45);
    ASSERT_TRUE(store.prefs.idleGuard);
    // Expected is a default configuration with one field changed, so the comparison proves that
    // the first write fills in all the others. The lines after it pin the defaults themselves,
    // since a changed default would alter both sides alike and go unnoticed.
    IdleGuardConfig expected;
    expected.thresholdMinutes = 45;
    EXPECT_EQ(*store.prefs.idleGuard, expected);
    EXPECT_EQ(expected.startHour, 9);
    EXPECT_EQ(expected.endHour, 18);
    EXPECT_EQ(expected.days, workWeekdays());
    EXPECT_TRUE(expected.keepAwakeWhileWatching);
    EXPECT_FALSE(expected.alarmID);
    EXPECT_FALSE(expected.ringLimitMinutes);
}

TEST_F(WriterFixture, IdleGuardFieldsStayWithinWhatTheCardOffers)
{
    // The threshold is held between 5 and 240 minutes, so 3 becomes 5 and 245 becomes 240.
    writer.setIdleGuardThreshold(3);
    EXPECT_EQ(store.prefs.idleGuard->thresholdMinutes, 5);
    writer.setIdleGuardThreshold(245);
    EXPECT_EQ(store.prefs.idleGuard->thresholdMinutes, 240);

    log.calls.clear();
    writer.setIdleGuardStart(22, 15);
    EXPECT_EQ(log.calls, (Calls{"store", "guard tick"})) << "hour and minute in one write";
    EXPECT_EQ(store.prefs.idleGuard->startHour, 22);
    EXPECT_EQ(store.prefs.idleGuard->startMinute, 15);
    // Nothing orders the two times: 22:15 to 6:30 is kept as entered, and setting the end must not
    // move the start.
    writer.setIdleGuardEnd(6, 30);
    EXPECT_EQ(store.prefs.idleGuard->endHour, 6);
    EXPECT_EQ(store.prefs.idleGuard->endMinute, 30);
    EXPECT_EQ(store.prefs.idleGuard->startHour, 22) << "an end before the start is an overnight window";

    writer.setIdleGuardDays({Weekday::saturday});
    EXPECT_EQ(store.prefs.idleGuard->days, WeekdaySet{Weekday::saturday});
}

TEST_F(WriterFixture, TurningTheGuardOnPicksTheFirstAlarmOnceAndOffKeepsThePick)
{
    writer.setIdleGuardEnabled(true);
    EXPECT_TRUE(store.prefs.idleGuard->isEnabled);
    EXPECT_FALSE(store.prefs.idleGuard->alarmID) << "no alarm to pick";

    // The alarms arrive while the guard is already on and without a pick. Only the next switch
    // from off to on may choose one.
    store.list = {alarmAt(6, 30), alarmAt(7, 45)};
    writer.setIdleGuardEnabled(false);
    EXPECT_FALSE(store.prefs.idleGuard->alarmID) << "off picks nothing";
    writer.setIdleGuardEnabled(true);
    EXPECT_EQ(store.prefs.idleGuard->alarmID, store.list[0].id);

    // The second alarm is picked on purpose: if switching on chose again, the result would be the
    // first one.
    writer.setIdleGuardAlarm(store.list[1].id);
    writer.setIdleGuardEnabled(false);
    writer.setIdleGuardEnabled(true);
    EXPECT_EQ(store.prefs.idleGuard->alarmID, store.list[1].id);
    writer.setIdleGuardAlarm(std::nullopt);
    EXPECT_FALSE(store.prefs.idleGuard->alarmID);
}

// The engine hears the stored change by itself, as the program wires it: the
// writer only writes, and the engine follows within the same turn.
class EngineStoreBridge final : public SettingsStore {
public:
    explicit EngineStoreBridge(EngineHarness& harness) : m_h(harness) {}
    const Settings& settings() const override { return m_h.store.prefs; }
    const std::vector<Alarm>& alarms() const override { return m_h.store.alarms(); }
    void changeSettings(const std::function<void(Settings&)>& edit) override
    {
        // The edit comes before the notice, so whoever reacts to settingsChanges already reads the
        // new values.
        edit(m_h.store.prefs);
        m_h.store.settingsChanges();
    }

private:
    EngineHarness& m_h;
};

TEST(SettingsWriterWithEngine, OpenAtLoginWritesTheAgentWithTheOvernightLeadOfHardModeOnly)
{
    EngineHarness h;
    // Starts with open at login off, so that the first call below is a real change.
    h.store.prefs.launchAtLogin = false;
    h.store.prefs.lidGuardEnabled = true;
    h.store.prefs.overnightGuardEnabled = true;
    h.addAlarm(7, 0).repeatDays = workWeekdays();
    h.controller();
    EngineStoreBridge store(h);
    SettingsWriter writer({.store = store, .sounds = h.sounds});

    writer.setLaunchAtLogin(true);
    // The write alone leaves the engine's work pending, so the agent is looked at only after this
    // has run.
    h.time.runPending();
    ASSERT_EQ(h.launchAgent.synced.size(), 1u);
    EXPECT_EQ(h.launchAgent.synced.back().overnightLeadHours, 12) << "the lead's default";

    writer.setLaunchAtLogin(false);
    h.time.runPending();
    EXPECT_EQ(h.launchAgent.uninstallCalls, 1);

    // Nothing is run between this change and the next, so the engine sees both at once and the
    // number of syncs goes from one to two, not three. The lead must then be absent, because the
    // overnight guard is off.
    store.changeSettings([](Settings& settings) { settings.overnightGuardEnabled = false; }); // "Standard"
    writer.setLaunchAtLogin(true);
    h.time.runPending();
    ASSERT_EQ(h.launchAgent.synced.size(), 2u) << "two writes in one turn, one sync";
    EXPECT_FALSE(h.launchAgent.synced.back().overnightLeadHours);
}

TEST(SettingsWriterWithEngine, TheClockSwitchIsFollowedByAPassInTheSameTurn)
{
    EngineHarness h(mondayAt(6, 59, 59));
    // Open at login is on, so the empty sync list at the end doesn't merely come from the agent
    // being switched off.
    h.store.prefs.launchAtLogin = true;
    h.addAlarm(7, 0);
    EngineStoreBridge store(h);
    SettingsWriter writer({.store = store, .sounds = h.sounds});
    h.time.advanceTo(mondayAt(7, 0, 1)); // due, but no timed pass has run
    ASSERT_FALSE(h.session());

    // This switch only changes how times are written, so the session that appears must come from
    // the pass that follows a stored change.
    writer.setSchedulingSwitch(&Settings::use24HourClock, true);
    h.time.runPending();
    EXPECT_TRUE(h.session()) << "the pass ran before the next timed one";
    EXPECT_TRUE(h.launchAgent.synced.empty()) << "nothing the agent holds changed";
}

} // namespace
} // namespace quellora::testing
