/*
 * Runs AppState against storage in memory, a clock moved by hand, a recording cleanup callback and
 * captured logs, from loading through each kind of change to what ends up in the file. A test
 * prepares the storage first and then calls start(), because the store loads while it is being
 * constructed. Changes are then checked twice, in the store's own memory and in the file decoded
 * again. A start may itself write, so write counts are mostly compared with a count taken just
 * before the step. Calling start() again on the same storage plays the part of a program restart.
 */
#include "core/store/AppState.h"
#include "core/store/EarlyWakeExamples.h"
#include "support/Alarms.h"
#include "support/Calendars.h"
#include "support/Fixtures.h"
#include "support/InMemoryStateStorage.h"
#include "support/LogCapture.h"
#include "support/VirtualTime.h"
#include "support/fakes/FakeIdleGuardControl.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

using namespace quellora;
using namespace quellora::testing;

namespace {

// The log checks count by these prefixes, so they must match the store's messages exactly, dash
// included. If the wording drifted, checks that expect no failure would go on passing without
// testing anything.
const std::string loadFailed = "Dovrel: failed to load state \u2014 ";
const std::string persistFailed = "Dovrel: failed to persist state \u2014 ";

const WeekdaySet allDays(allWeekdays.begin(), allWeekdays.end());

// googletest builds a new fixture for each test, so storage, logs and cleanups begin empty and
// nothing carries over between tests.
class AppStateTest : public ::testing::Test {
protected:
    // 2025-06-02 is a Monday.
    AppStateTest() : time(local(berlin(), 2025, 6, 2, 12)) {}

    // The new store is built, and so has loaded, before the assignment destroys the old one. A
    // reference returned by an earlier call is dangling afterwards and must not be used again.
    AppState& start()
    {
        state = std::make_unique<AppState>(
            time, [] { return berlin(); }, storage,
            [this](const std::set<std::string>& referenced, const std::string& folder) {
                // Referenced sound names and the folder are just recorded. Whether a cleanup was
                // asked for at all is often the point of a test, since one asked for at the wrong
                // time would cost sounds.
                cleanups.push_back({referenced, folder});
            });
        // The guard is attached after construction, so loading happens without one.
        state->setIdleGuard(&idleGuard);
        return *state;
    }

    TimePoint at(int day, int hour, int minute = 0, int second = 0)
    {
        return local(berlin(), 2025, 6, day, hour, minute, second);
    }

    // Decodes the stored text again and does not trust the store's word for it. A file that does
    // not decode marks the test as failed but yields defaults, so the remaining checks still run.
    PersistedState written() const
    {
        auto decoded = decodeStateDocument(storage.file.value_or(""));
        EXPECT_TRUE(decoded.ok()) << decoded.message();
        return decoded.ok() ? *decoded : PersistedState();
    }

    // Starts at noon, after the usual 07:00 of the tests, so a daily 07:00 alarm next rings on 3
    // June.
    VirtualTime time;
    // An unset file means that none exists yet. The error fields make a read, a write or a
    // keep-aside fail on demand.
    InMemoryStateStorage storage;
    FakeIdleGuardControl idleGuard;
    LogCapture logs;
    std::vector<std::pair<std::set<std::string>, std::string>> cleanups;
    // Declared last so that it is destroyed first: the store refers to the clock, storage, guard
    // and callback list above.
    std::unique_ptr<AppState> state;
};

} // namespace

TEST_F(AppStateTest, FirstStartWritesTheDefaults)
{
    auto& store = start();
    EXPECT_TRUE(store.alarms().empty());
    EXPECT_EQ(store.garden(), Garden());
    EXPECT_EQ(store.settings(), Settings());
    EXPECT_TRUE(store.wakeHistory().empty());
    // Compares raw text, not decoded values, so a change in key order, indentation or the final
    // line break shows as well.
    EXPECT_EQ(storage.file, readFixture("state/golden/defaults.json"));
    EXPECT_EQ(logs.count(loadFailed), 0u) << "a first start is no failure";
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_EQ(logs.lines[0].rfind("Dovrel: no state file in ", 0), 0u) << logs.lines[0];
    EXPECT_EQ(logs.levels[0], log::Level::info);
    EXPECT_TRUE(cleanups.empty()); // nothing may go at a start from defaults
}

TEST_F(AppStateTest, UnreadableFileIsKeptAsideAndSoundsStay)
{
    const auto bytes = readFixture("state/bad/settings-without-onboarding.json");
    storage.file = bytes;
    auto& store = start();
    EXPECT_TRUE(store.alarms().empty());
    EXPECT_FALSE(store.settings().hasCompletedOnboarding);
    ASSERT_EQ(storage.keptAside.size(), 1u);
    EXPECT_EQ(storage.keptAside.begin()->second, bytes);
    PersistedState defaults;
    // The history is optional in the document and absent in a default PersistedState, but the
    // store writes an empty list, so the expected value needs one too.
    defaults.wakeHistory = std::vector<TimePoint>{};
    EXPECT_EQ(written(), defaults);
    ASSERT_EQ(logs.count(loadFailed), 1u);
    // The message has to name both the field that failed and, below, the place where the old file
    // went, or nobody could repair it by hand.
    EXPECT_NE(logs.lines[0].find("settings.hasCompletedOnboarding"), std::string::npos) << logs.lines[0];
    EXPECT_NE(logs.lines[0].find(storage.keptAside.begin()->first), std::string::npos) << logs.lines[0];

    // The kept file's alarms name sounds that no alarm of this run does: they
    // stay through the run's changes and through later starts while the kept
    // file lies there.
    store.addAlarm(alarmAt(7, 0));
    store.deleteAlarm(store.alarms()[0]);
    start();
    EXPECT_TRUE(cleanups.empty());
    // With the kept file gone nothing refers to unknown sounds any more, and the next start asks
    // for a cleanup again.
    storage.keptAside.clear();
    start();
    EXPECT_EQ(cleanups.size(), 1u);
}

TEST_F(AppStateTest, FileThatCannotBeReadIsKeptAsideToo)
{
    storage.file = "{}";
    // The content does not matter here because reading fails before anything is parsed. The
    // outcome is the same as for a broken document: one file kept aside and one write of the
    // defaults.
    storage.readError = "Permission denied";
    start();
    EXPECT_EQ(storage.keptAside.size(), 1u);
    EXPECT_EQ(storage.writes.size(), 1u);
}

TEST_F(AppStateTest, FileThatCannotBeKeptAsideIsNeverOverwritten)
{
    storage.file = "{ torn";
    // If the damaged file cannot be moved away, writing would destroy the sole copy, so the store
    // refuses to save for the whole run.
    storage.keepAsideError = "Read-only file system";
    auto& store = start();
    store.addAlarm(alarmAt(7, 0));
    EXPECT_EQ(storage.file, "{ torn");
    EXPECT_TRUE(storage.writes.empty());
    EXPECT_EQ(store.alarms().size(), 1u); // memory goes on
    // One failure comes from the start and one from the added alarm: each refused save is logged,
    // not just the first.
    EXPECT_EQ(logs.count(persistFailed), 2u);
    EXPECT_TRUE(cleanups.empty()); // the file left in place names its sounds
}

TEST_F(AppStateTest, ReadOnlyFolderLogsEveryWriteAndWorksFromMemory)
{
    // Unlike a file that could not be kept aside, a failing write does not stop later attempts.
    storage.writeError = "could not create the folder /data/Dovrel: Read-only file system";
    auto& store = start();
    EXPECT_EQ(logs.count(persistFailed), 1u);
    EXPECT_EQ(logs.lines.back(), persistFailed + *storage.writeError);
    store.addAlarm(alarmAt(7, 0));
    store.setEnabled(false, store.alarms()[0].id);
    // The start, the added alarm and the switch-off each tried to write once.
    EXPECT_EQ(logs.count(persistFailed), 3u);
    EXPECT_FALSE(store.alarms()[0].isEnabled);
    storage.writeError.reset();
    // A save writes the whole current state, so both changes whose own writes failed reach the
    // file together.
    store.persist();
    ASSERT_EQ(written().alarms.size(), 1u);
    EXPECT_FALSE(written().alarms[0].isEnabled);
}

TEST_F(AppStateTest, NothingIsWrittenThatTheNextStartCouldNotRead)
{
    // Long labels make the indent of the pretty form count.
    auto& store = start();
    // The loop value also serves as the minute, which stays valid because it ends at 44. The hour
    // wraps at 24.
    for (int hour = 0; hour < 45; ++hour) {
        auto alarm = alarmAt(hour % 24, hour);
        alarm.label = std::string(400, 'a' + static_cast<char>(hour % 26));
        store.addAlarm(alarm);
    }
    const std::string pretty = storage.file.value();
    // Must equal the store's own compact form byte for byte. The parser used here keeps object
    // keys sorted, so the expected text has sorted keys too.
    const std::string compact = nlohmann::json::parse(pretty).dump() + "\n";
    ASSERT_LT(compact.size(), pretty.size());

    struct Case {
        const char* name;
        std::size_t cap;
        std::optional<std::string> written; // nothing: the file stays as it was
    };
    // The readable form is preferred, the compact one is used when just that fits, and otherwise
    // nothing is written. The cap is inclusive: a text of exactly that many bytes still passes,
    // and one byte less forces the next choice.
    const Case cases[] = {
        {"pretty at the cap", pretty.size(), pretty},
        {"pretty one byte over", pretty.size() - 1, compact},
        {"compact at the cap", compact.size(), compact},
        {"compact one byte over", compact.size() - 1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string lastGood = readFixture("state/golden/defaults.json");
        // Placed in the storage behind the store's back, so a refused save can be seen to leave
        // the last good file alone while memory still holds the 45 alarms.
        storage.file = lastGood;
        storage.writes.clear();
        storage.maxFileBytes = c.cap;
        // A capture for this case alone, so that counts and the first line do not include messages
        // of earlier rows.
        LogCapture caseLogs;

        store.persist();

        if (!c.written) {
            EXPECT_TRUE(storage.writes.empty());
            EXPECT_EQ(storage.file, lastGood);
            ASSERT_EQ(caseLogs.count(persistFailed), 1u) << ::testing::PrintToString(caseLogs.lines);
            EXPECT_NE(caseLogs.lines[0].find("more than the " + std::to_string(c.cap) + " bytes"), std::string::npos)
                << caseLogs.lines[0];
            // Nothing new was written, so there is no text to read back.
            continue;
        }
        EXPECT_EQ(storage.file, c.written);
        EXPECT_EQ(caseLogs.count(persistFailed), 0u);
        // The next start reads it back whole; nothing is set aside.
        AppState next(
            time, [] { return berlin(); }, storage);
        // Proves the point of the cap: what was accepted for writing is also accepted for reading,
        // under the same limit.
        EXPECT_EQ(next.alarms(), store.alarms());
        EXPECT_TRUE(storage.keptAside.empty());
    }
}

TEST_F(AppStateTest, LoadingKeepsTheFilesOrderAppliesDecayAndCleansSounds)
{
    storage.file = readFixture("state/good/full.json"); // 06:30 then 22:15; last wake 2025-03-08
    auto& store = start();
    ASSERT_EQ(store.alarms().size(), 2u);
    // Months of missed weekdays since March: the streak is gone, the
    // companion wilted and fell back to the lowest stage.
    EXPECT_EQ(store.garden().currentStreak, 0);
    EXPECT_EQ(store.garden().wilt, 3);
    EXPECT_EQ(store.garden().growthPoints, 0);
    ASSERT_EQ(cleanups.size(), 1u);
    // The cleanup gets the names still in use, not the ones to remove, so a name missing from this
    // set would cost an alarm its sound.
    EXPECT_EQ(cleanups[0].first, std::set<std::string>{"8C1F2E3D-birds.m4a"});
    EXPECT_EQ(cleanups[0].second, "/data/Dovrel/Sounds");
    // Decay changed the garden while loading, and that result is saved at once, not with the next
    // change.
    EXPECT_EQ(storage.writes.size(), 1u);
    EXPECT_EQ(written().garden, store.garden());
}

TEST_F(AppStateTest, AStartRewritesTheFileOnlyWhenItDoesNotHoldTheStoreAlready)
{
    // A file this program wrote, its garden already decayed to today.
    storage.file = readFixture("state/good/full.json");
    // This first start applies the decay and rewrites the fixture, which gives a text that already
    // matches the store. Using the fixture directly would force a write in the unchanged cases
    // too.
    start();
    const std::string canonical = storage.file.value();
    // Same content in other bytes: it must not cause a write, so the comparison has to be on the
    // document and not on its text.
    const std::string compact = nlohmann::json::parse(canonical).dump();

    struct Case {
        std::string name;
        std::string file;
        bool rewritten;
    };
    const std::vector<Case> cases{
        {"as this program wrote it", canonical, false},
        {"the same document laid out otherwise", compact, false},
        {"the defaults", readFixture("state/golden/defaults.json"), false},
        {"values out of range", readFixture("state/good/edited-beyond-ranges.json"), true},
        {"optional keys missing", readFixture("state/good/legacy-without-optional-keys.json"), true},
        {"another version with unknown keys", readFixture("state/good/future-version-and-unknown-keys.json"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storage.file = c.file;
        storage.writes.clear();
        auto& store = start();
        EXPECT_EQ(storage.writes.size(), c.rewritten ? 1u : 0u);
        // The file holds the store either way.
        EXPECT_EQ(written().alarms, store.alarms());
        EXPECT_EQ(written().garden, store.garden());
        EXPECT_EQ(written().settings, store.settings());
        // Later changes are written as always.
        store.persist();
        // An explicit save writes even when nothing changed, so the count is one more than after
        // the start.
        EXPECT_EQ(storage.writes.size(), c.rewritten ? 2u : 1u);
    }
}

TEST_F(AppStateTest, AddingSortsStablyByTime)
{
    PersistedState file;
    // Deliberately out of order, because loading keeps the file's order and sorting happens later,
    // on adding.
    file.alarms = {alarmAt(7, 0), alarmAt(6, 30), alarmAt(22, 0)};
    storage.file = encodeStateDocument(file);
    auto& store = start();
    // Remembered before sorting, to tell the two alarms at 06:30 apart.
    const auto older = store.alarms()[1].id;
    store.setEnabled(false, store.alarms()[0].id);
    EXPECT_EQ(store.alarms()[0].hour, 7); // setEnabled does not sort
    const auto added = alarmAt(6, 30);
    store.addAlarm(added);
    ASSERT_EQ(store.alarms().size(), 4u);
    // The alarm that was there first stays ahead of the new one with the same time. An unstable
    // sort could swap them and make the list jump.
    EXPECT_EQ(store.alarms()[0].id, older);
    EXPECT_EQ(store.alarms()[1].id, added.id);
    EXPECT_EQ(store.alarms()[2].hour, 7);
    EXPECT_EQ(store.alarms()[3].hour, 22);
    EXPECT_EQ(written().alarms, store.alarms());
}

TEST_F(AppStateTest, UpdateReplacesEveryFieldAndSorts)
{
    auto& store = start();
    store.addAlarm(alarmAt(6, 0));
    auto changed = alarmAt(9, 0);
    changed.id = store.alarms()[0].id;
    changed.lastTriggered = at(1, 6);
    // A second alarm at 08:00 makes the sorting visible: the edited one moves from 06:00 to 09:00
    // and so from first to second place.
    store.addAlarm(alarmAt(8, 0));
    store.updateAlarm(changed);
    changed.scheduleSetAt = time.now(); // the store's own mark: its time changed
    EXPECT_EQ(store.alarms()[1], changed);
    const auto writes = storage.writes.size();
    // alarmAt makes an alarm with an id the store does not know, and an update never adds it.
    store.updateAlarm(alarmAt(5, 0)); // an unknown id changes and writes nothing
    EXPECT_EQ(storage.writes.size(), writes);
}

TEST_F(AppStateTest, TheScheduleIsMarkedSetWhenAddedSwitchedOnOrMoved)
{
    using Edit = std::function<void(AppState&, Alarm&)>;
    // Turns a change to a plain alarm into the way an editor works: alter a copy, then hand the
    // whole copy to updateAlarm. Cases that call the store directly do without it.
    const auto updated = [](auto edit) {
        return [edit](AppState& store, Alarm& alarm) {
            edit(alarm);
            store.updateAlarm(alarm);
        };
    };
    const struct {
        const char* what;
        bool startsOff;
        Edit edit;
        // Whether the mark moves to the present. Changes to time, days or switching on move it,
        // other edits do not, and a caller cannot clear it: the store puts its own mark back over
        // the one in the copy.
        bool marks;
    } cases[] = {
        {"time changed", false, updated([](Alarm& a) { a.minute = 30; }), true},
        {"hour changed", false, updated([](Alarm& a) { a.hour = 8; }), true},
        {"days changed", false, updated([](Alarm& a) { a.repeatDays.erase(Weekday::monday); }), true},
        {"switched on by an edit", true, updated([](Alarm& a) { a.isEnabled = true; }), true},
        {"switched on", true, [](AppState& store, Alarm& a) { store.setEnabled(true, a.id); }, true},
        {"label changed", false, updated([](Alarm& a) { a.label = "Gym"; }), false},
        {"snooze changed", false, updated([](Alarm& a) { a.snoozeMinutes = 9; }), false},
        {"an edit that clears the mark", false, updated([](Alarm& a) { a.scheduleSetAt.reset(); }), false},
        {"switched on while on", false, [](AppState& store, Alarm& a) { store.setEnabled(true, a.id); }, false},
        {"switched off", false, [](AppState& store, Alarm& a) { store.setEnabled(false, a.id); }, false},
        {"triggered", false, [this](AppState& store, Alarm& a) { store.markTriggered(a.id, time.now()); }, false},
        {"skipped", false, [](AppState& store, Alarm& a) { store.skipNextOccurrence(a.id); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a file each case starts from an empty store, so index 0 is its own alarm.
        storage.file.reset();
        auto& store = start();
        const TimePoint added = time.now();
        store.addAlarm(alarmAt(7, 0, allDays));
        ASSERT_EQ(store.alarms()[0].scheduleSetAt, added) << "a new alarm is set when it is added";
        if (c.startsOff)
            store.setEnabled(false, store.alarms()[0].id);
        // Separates the moment of adding from the moment of the edit, otherwise a kept mark and a
        // new one would look the same.
        time.advance(std::chrono::hours(1));
        Alarm alarm = store.alarms()[0];
        c.edit(store, alarm);
        // A mark that should not move must still hold the time of adding, which also rules out
        // that it was lost.
        const auto expected = c.marks ? std::optional<TimePoint>(time.now()) : std::optional<TimePoint>(added);
        EXPECT_EQ(store.alarms()[0].scheduleSetAt, expected);
        EXPECT_EQ(written().alarms[0].scheduleSetAt, expected) << "the file keeps it";
    }
}

TEST_F(AppStateTest, AnAlarmFromAnOlderFileHasNoScheduleMarkUntilItIsSet)
{
    PersistedState file;
    file.alarms = {alarmAt(7, 0, allDays)};
    storage.file = encodeStateDocument(file);
    // An unset mark leaves no key in the file, which is what makes this text stand for one written
    // before the key existed.
    ASSERT_EQ(storage.file->find("scheduleSetAt"), std::string::npos);
    auto& store = start();
    EXPECT_FALSE(store.alarms()[0].scheduleSetAt);
    Alarm renamed = store.alarms()[0];
    renamed.label = "Work";
    // A rename is no change of schedule, so the store must not invent a mark that would claim to
    // know when the alarm was set.
    store.updateAlarm(renamed);
    EXPECT_FALSE(store.alarms()[0].scheduleSetAt);
    EXPECT_EQ(storage.file->find("scheduleSetAt"), std::string::npos);
}

TEST_F(AppStateTest, MarksAheadOfAClockPutRightComeBackAndAreWritten)
{
    const struct {
        const char* what;
        bool forgetSetAtAhead; // else it comes back to now
    } cases[] = {
        {"while running", false},
        {"at a start", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        storage.file.reset();
        auto& store = start();
        time.advance(std::chrono::hours(24)); // a clock a day fast
        store.addAlarm(alarmAt(7, 0, allDays));
        store.addAlarm(alarmAt(8, 0, allDays));
        store.markTriggered(store.alarms()[0].id, time.now() + std::chrono::minutes(30));
        store.markTriggered(store.alarms()[1].id, time.now() + std::chrono::minutes(60));
        // In the first case the fast clock reads 3 June 12:00, the triggers are 12:30 and 13:00
        // that day, and the corrected time is 2 June 12:00. With a reach up to 12:30 the first
        // trigger stays and the second comes back to the corrected time.
        const auto now = time.now() - std::chrono::hours(24);
        // The reach does not protect this mark: it lies 24 hours ahead, nearer than the reach, and
        // is still brought back or forgotten.
        const auto setAt = c.forgetSetAtAhead ? std::nullopt : std::optional<TimePoint>(now);
        const auto writes = storage.writes.size();
        // The first alarm's mark lies within reach of the clock put right,
        // the second's beyond it.
        store.bringMarksBack(now, store.alarms()[0].lastTriggered.value(), c.forgetSetAtAhead);
        EXPECT_EQ(storage.writes.size(), writes + 1) << "one write for the whole change";
        for (const auto& alarm : {store.alarms()[0], written().alarms[0]}) {
            EXPECT_EQ(alarm.scheduleSetAt, setAt);
            EXPECT_EQ(alarm.lastTriggered, now + std::chrono::hours(24) + std::chrono::minutes(30));
        }
        for (const auto& alarm : {store.alarms()[1], written().alarms[1]}) {
            EXPECT_EQ(alarm.scheduleSetAt, setAt);
            EXPECT_EQ(alarm.lastTriggered, now);
        }
        // With the reach lowered to the corrected time, the first trigger counts as too far ahead
        // as well, which makes for one more write.
        store.bringMarksBack(now, now, c.forgetSetAtAhead);
        EXPECT_EQ(storage.writes.size(), writes + 2);
        store.bringMarksBack(now, now, c.forgetSetAtAhead);
        EXPECT_EQ(storage.writes.size(), writes + 2) << "nothing left ahead: nothing written";
    }
}

TEST_F(AppStateTest, DeleteRemovesEveryCopyAndAlwaysWrites)
{
    auto& store = start();
    auto alarm = alarmAt(7, 0);
    store.addAlarm(alarm);
    store.addAlarm(alarm); // the store does not stop a shared id
    store.addAlarm(alarmAt(8, 0));
    // Removal goes by id, so both copies disappear in one call and the 08:00 alarm is left.
    store.deleteAlarm(alarm);
    EXPECT_EQ(store.alarms().size(), 1u);
    const auto writes = storage.writes.size();
    const auto cleaned = cleanups.size();
    // Nothing matches any more, yet the call still writes and asks for a cleanup, unlike an update
    // with an unknown id.
    store.deleteAlarm(alarm);
    EXPECT_EQ(storage.writes.size(), writes + 1);
    EXPECT_EQ(cleanups.size(), cleaned + 1);
}

TEST_F(AppStateTest, MarkTriggered)
{
    auto& store = start();
    auto once = alarmAt(7, 0);
    // A leftover skip for the following day, to show that triggering a one-shot alarm also clears
    // it.
    once.skipNextDate = at(3, 7);
    auto daily = alarmAt(8, 0, allDays);
    store.addAlarm(once);
    store.addAlarm(daily);
    store.markTriggered(once.id, at(2, 7));
    store.markTriggered(daily.id, at(2, 8));
    // A one-shot alarm is finished after its ring and is switched off, while the daily one below
    // stays on.
    EXPECT_FALSE(store.alarm(once.id)->isEnabled);
    EXPECT_FALSE(store.alarm(once.id)->skipNextDate.has_value());
    EXPECT_EQ(store.alarm(once.id)->lastTriggered, at(2, 7));
    EXPECT_TRUE(store.alarm(daily.id)->isEnabled);
    EXPECT_EQ(written().alarms, store.alarms());
}

TEST_F(AppStateTest, WakeHistoryKeepsTheLastFourHundred)
{
    PersistedState file;
    file.wakeHistory = std::vector<TimePoint>();
    // Fifty more than are kept, to show that loading does not trim: the limit takes effect when
    // the next wake is recorded.
    for (int i = 0; i < 450; ++i)
        file.wakeHistory->push_back(utc("2024-01-01T06:00:00Z") + std::chrono::hours(24 * i));
    storage.file = encodeStateDocument(file);
    auto& store = start();
    EXPECT_EQ(store.wakeHistory().size(), 450u);
    int refreshes = 0;
    auto connection = store.moodIconsRefreshRequested.connect([&] { ++refreshes; });
    store.recordSuccessfulWake(0);
    ASSERT_EQ(store.wakeHistory().size(), 400u);
    EXPECT_EQ(store.wakeHistory().back(), time.now());
    // The new wake makes 451 entries. Keeping the last 400 drops the 51 oldest, so the entry at
    // index 51 of the file is now first.
    EXPECT_EQ(store.wakeHistory().front(), file.wakeHistory->at(51));
    // The total counts wakes recorded by the garden and is not derived from the loaded history,
    // which held 450.
    EXPECT_EQ(store.garden().totalWakeUps, 1);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(written().wakeHistory->size(), 400u);
}

TEST_F(AppStateTest, SkipWithinTwoHoursOnTheSameDayCountsAsAWake)
{
    auto& store = start();
    const auto daily = alarmAt(7, 0, allDays);
    store.addAlarm(daily);
    // Exactly two hours before 07:00, and the limit is inclusive.
    time.jumpTo(at(3, 5));
    store.skipNextOccurrence(daily.id);
    const auto& alarm = *store.alarm(daily.id);
    // The history holds the moment of the skip, 05:00, while the alarm is marked with the
    // occurrence it replaces, 07:00. That keeps the alarm from ringing later that morning without
    // storing a skip.
    EXPECT_EQ(store.wakeHistory(), std::vector{at(3, 5)});
    EXPECT_EQ(alarm.lastTriggered, at(3, 7));
    EXPECT_TRUE(alarm.isEnabled);
    EXPECT_FALSE(alarm.skipNextDate.has_value());
    // A day that counts as a wake needs no excuse, so the list is not even created.
    EXPECT_FALSE(store.garden().excusedDays.has_value());
}

TEST_F(AppStateTest, SkipFurtherAwayIsStoredAndExcusesTheDay)
{
    auto& store = start();
    const auto daily = alarmAt(7, 0, allDays);
    store.addAlarm(daily);
    time.jumpTo(at(3, 4, 59, 59)); // 7201 s before
    store.skipNextOccurrence(daily.id);
    EXPECT_EQ(store.alarm(daily.id)->skipNextDate, at(3, 7));
    // The excused day is stored as a calendar date in text, taken from the occurrence and not from
    // the moment of the skip.
    EXPECT_EQ(store.garden().excusedDays, std::vector<std::string>{"2025-06-03"});
    EXPECT_TRUE(store.wakeHistory().empty());

    store.clearSkip(daily.id);
    EXPECT_FALSE(store.alarm(daily.id)->skipNextDate.has_value());
    // The list is now empty but present, which differs from never having been set.
    EXPECT_EQ(store.garden().excusedDays, std::vector<std::string>{});
    const auto writes = storage.writes.size();
    store.clearSkip(daily.id); // no skip: still written, nothing else
    EXPECT_EQ(storage.writes.size(), writes + 1);

    // Within two hours but on the next calendar day: a plain skip.
    const auto late = alarmAt(0, 30, allDays);
    store.addAlarm(late);
    // One hour before the ring at 00:30, but that ring belongs to 5 June. Both conditions, the
    // distance and the shared day, have to hold for a wake.
    time.jumpTo(at(4, 23, 30));
    store.skipNextOccurrence(late.id);
    EXPECT_EQ(store.alarm(late.id)->skipNextDate, at(5, 0, 30));
    EXPECT_EQ(store.garden().excusedDays, std::vector<std::string>{"2025-06-05"});
    EXPECT_TRUE(store.wakeHistory().empty());
}

TEST_F(AppStateTest, EarlyWakeOccurrenceBoundaries)
{
    const auto cal = berlin();
    const auto daily = alarmAt(7, 0, allDays);
    EXPECT_EQ(AppState::earlyWakeOccurrence(daily, at(3, 5), cal), at(3, 7));
    EXPECT_FALSE(AppState::earlyWakeOccurrence(daily, at(3, 4, 59, 59), cal).has_value());
    auto off = daily;
    off.isEnabled = false;
    // The enabled flag is not consulted here, so a caller that cares about it must check it first.
    EXPECT_EQ(AppState::earlyWakeOccurrence(off, at(3, 6), cal), at(3, 7));
    EXPECT_FALSE(AppState::earlyWakeOccurrence(alarmAt(0, 30), at(3, 23, 30), cal).has_value());
}

TEST_F(AppStateTest, TheNamedEarlyWakeExamplesHoldInEveryZone)
{
    // The self-test walks them in whatever zone the machine is in.
    const Alarm alarm = earlyWakeExamples::everyDayAtTwentyPastEight();
    for (const Calendar& cal : {berlin(), newYork(), Calendar::utc(), zone("Pacific/Kiritimati")}) {
        for (const auto& skip : earlyWakeExamples::skips) {
            // The hours are local to each calendar, so the same example must give the same answer
            // whatever the zone's offset is.
            const auto now = local(cal, 2026, 10, 1, skip.hour, skip.minute);
            EXPECT_EQ(AppState::earlyWakeOccurrence(alarm, now, cal).has_value(), skip.countsAsUp)
                << skip.name << " in " << cal.zoneName();
        }
    }
}

TEST_F(AppStateTest, AddingGivesAnAlarmlessIdleGuardItsAlarm)
{
    auto& store = start();
    store.addAlarm(alarmAt(7, 0));
    EXPECT_FALSE(store.settings().idleGuard.has_value()); // guard off: untouched
    // Enabled but with no alarm, which is the state in which adding one assigns it. The 07:00
    // alarm already there is not picked up by this change.
    store.changeSettings([](Settings& settings) {
        IdleGuardConfig guard;
        guard.isEnabled = true;
        settings.idleGuard = guard;
    });
    const auto first = alarmAt(9, 0);
    store.addAlarm(first);
    // The guard takes the alarm just added, not the earliest in the list, and the assignment is in
    // the file as well.
    EXPECT_EQ(store.settings().idleGuardConfig().alarmID, first.id);
    EXPECT_EQ(idleGuard.ticks, 1);
    EXPECT_EQ(written().settings.idleGuardConfig().alarmID, first.id);
    idleGuard.ticking = true;
    store.addAlarm(alarmAt(10, 0));
    // A later alarm does not replace an assignment that exists, and the guard is not ticked again.
    EXPECT_EQ(store.settings().idleGuardConfig().alarmID, first.id);
    EXPECT_EQ(idleGuard.ticks, 1);
    // Deleting the guard's alarm leaves the id pointing at nothing.
    store.deleteAlarm(first);
    EXPECT_EQ(store.settings().idleGuardConfig().alarmID, first.id);
}

TEST_F(AppStateTest, DecayRefreshWritesAndNotifiesOnlyOnChange)
{
    auto& store = start();
    store.addAlarm(alarmAt(7, 0, allDays));
    store.recordSuccessfulWake(0);
    int notices = 0;
    auto connection = store.gardenChanged.connect([&] { ++notices; });
    const auto writes = storage.writes.size();
    // The 07:00 ring of 3 June has already passed without a wake, but a day counts as missed only
    // once it is over.
    time.jumpTo(at(3, 12)); // nothing missed yet
    EXPECT_FALSE(store.refreshDecayIfNeeded());
    EXPECT_EQ(storage.writes.size(), writes);
    EXPECT_EQ(notices, 0);
    time.jumpTo(at(4, 12)); // 3 June missed
    EXPECT_TRUE(store.refreshDecayIfNeeded());
    EXPECT_EQ(store.garden().wilt, 1);
    EXPECT_EQ(storage.writes.size(), writes + 1);
    EXPECT_EQ(notices, 1);
    // Asking again at the same time finds the decay already applied, so the result is false and
    // repeated calls do no harm.
    EXPECT_FALSE(store.refreshDecayIfNeeded());
}

TEST_F(AppStateTest, WakeDayRule)
{
    auto& store = start();
    // Neither a one-shot alarm nor a disabled daily one makes a day a wake day, so missing such a
    // day cannot harm the garden.
    store.addAlarm(alarmAt(7, 0));
    auto disabled = alarmAt(7, 0, allDays);
    disabled.isEnabled = false;
    store.addAlarm(disabled);
    auto rule = store.wakeDayRule();
    // 2 to 8 June covers each weekday once.
    for (int day = 2; day <= 8; ++day)
        EXPECT_FALSE(rule(berlin().startOfDay(at(day, 12)))) << day;
    store.addAlarm(alarmAt(7, 0, {Weekday::monday}));
    EXPECT_FALSE(rule(berlin().startOfDay(at(9, 12)))); // a rule taken earlier stays as it was
    rule = store.wakeDayRule();
    EXPECT_TRUE(rule(berlin().startOfDay(at(9, 12))));
    EXPECT_FALSE(rule(berlin().startOfDay(at(10, 12))));
    // Sunday noon is nineteen hours before the Monday ring, so this is a plain skip and not an
    // early wake. The Monday alarm is last in the list because equal times keep the order in which
    // they were added.
    time.jumpTo(at(8, 12));
    store.skipNextOccurrence(store.alarms().back().id); // excuses Monday 9 June
    EXPECT_FALSE(store.wakeDayRule()(berlin().startOfDay(at(9, 12))));
}

TEST_F(AppStateTest, EachMutationPublishesOnceWhenComplete)
{
    auto& store = start();
    const auto daily = alarmAt(7, 0, allDays);
    store.addAlarm(daily);
    // Records the signals in the order they arrive, so the comparison below checks their sequence
    // as well as their number.
    std::vector<std::string> events;
    auto c1 = store.alarmsChanged.connect([&] { events.push_back("alarms"); });
    auto c2 = store.gardenChanged.connect([&] { events.push_back("garden"); });
    auto c3 = store.wakeHistoryChanged.connect([&] { events.push_back("history"); });
    auto c4 = store.changed.connect([&] {
        // Observers see the finished state: the wake and the trigger both done.
        EXPECT_EQ(store.wakeHistory().size(), 1u);
        EXPECT_TRUE(store.alarm(daily.id)->lastTriggered.has_value());
        events.push_back("changed");
    });
    const auto revision = store.scheduleRevision();
    // One hour before the ring the skip counts as a wake, the change that touches the most at
    // once: alarms, garden and history.
    time.jumpTo(at(3, 6));
    store.skipNextOccurrence(daily.id);
    // The signals for single parts come first and the general one last, each once, although
    // recording the wake and marking the alarm are two operations inside.
    EXPECT_EQ(events, (std::vector<std::string>{"alarms", "garden", "history", "changed"}));
    EXPECT_GT(store.scheduleRevision(), revision);
}

TEST_F(AppStateTest, EachMutationWritesOnceAndBeforeObserversHearOfIt)
{
    auto& store = start();
    const auto daily = alarmAt(7, 0, allDays);
    store.addAlarm(daily);
    // Leaves the guard without an alarm, so that the first step below changes alarms and settings
    // in a single operation.
    store.changeSettings([](Settings& settings) {
        IdleGuardConfig guard;
        guard.isEnabled = true;
        settings.idleGuard = guard;
    });
    // Reads the file from inside the notification. If the store notified before saving, an
    // observer would find the previous state here.
    auto connection = store.changed.connect([&] {
        const auto file = written();
        EXPECT_EQ(file.alarms, store.alarms());
        EXPECT_EQ(file.garden, store.garden());
        EXPECT_EQ(file.settings, store.settings());
        EXPECT_EQ(file.wakeHistory, store.wakeHistory());
    });
    const auto guardAlarm = alarmAt(9, 0);
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    // The steps depend on their order: the guard's alarm is added first and deleted last, and the
    // clock moves only forward.
    const std::vector<Step> steps = {
        {"add, also giving the Idle Guard its alarm", [&] { store.addAlarm(guardAlarm); }},
        {"update",
         [&] {
             auto changed = *store.alarm(guardAlarm.id);
             changed.label = "Gym";
             store.updateAlarm(changed);
         }},
        {"switch off", [&] { store.setEnabled(false, guardAlarm.id); }},
        {"skip further away",
         [&] {
             // Three hours before the ring, so the skip is stored. The later step at 06:00 is one
             // hour before it and counts as a wake.
             time.jumpTo(at(3, 4));
             store.skipNextOccurrence(daily.id);
         }},
        {"clear the skip", [&] { store.clearSkip(daily.id); }},
        {"skip counted as a wake, which records it and marks the alarm",
         [&] {
             time.jumpTo(at(3, 6));
             store.skipNextOccurrence(daily.id);
         }},
        {"mark triggered", [&] { store.markTriggered(guardAlarm.id, at(3, 9)); }},
        {"record a wake", [&] { store.recordSuccessfulWake(2); }},
        {"change settings", [&] { store.changeSettings([](Settings& settings) { settings.showWeather = false; }); }},
        {"change settings with a save inside",
         [&] {
             store.changeSettings([&](Settings& settings) {
                 settings.use24HourClock = true;
                 // A save requested while the settings are still being changed is folded into the
                 // one that follows, otherwise this step would write twice, the first time with a
                 // half-finished change.
                 store.persist();
             });
         }},
        {"decay after missed days",
         [&] {
             // 3 June has a wake, but 4 and 5 June have passed without one, so there is decay to
             // apply.
             time.jumpTo(at(6, 12));
             EXPECT_TRUE(store.refreshDecayIfNeeded());
         }},
        {"delete", [&] { store.deleteAlarm(*store.alarm(guardAlarm.id)); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const auto writes = storage.writes.size();
        step.run();
        EXPECT_EQ(storage.writes.size(), writes + 1);
    }
    // Deleting the alarm leaves the guard's id in place.
    EXPECT_EQ(store.settings().idleGuardConfig().alarmID, guardAlarm.id);
    EXPECT_TRUE(store.settings().use24HourClock);
    // One entry comes from the skip counted as a wake and one from the wake recorded directly.
    EXPECT_EQ(store.wakeHistory().size(), 2u);
}

TEST_F(AppStateTest, MutationsThatFindNothingToChangeWriteNothing)
{
    auto& store = start();
    auto skipped = alarmAt(7, 0);
    // From 2 June at noon the next 07:00 is exactly this date, so nextFireDate finds nothing, and
    // a second skip has no occurrence to act on.
    skipped.skipNextDate = at(3, 7); // a one-shot alarm whose only occurrence is skipped
    store.addAlarm(skipped);
    // An id that belongs to no alarm must leave the store untouched in each of the calls that take
    // one.
    const auto unknown = Uuid::generate();
    int notices = 0;
    auto connection = store.changed.connect([&] { ++notices; });
    const auto writes = storage.writes.size();
    store.updateAlarm(alarmAt(8, 0));
    store.setEnabled(false, unknown);
    store.clearSkip(unknown);
    store.markTriggered(unknown, at(2, 12));
    store.skipNextOccurrence(unknown);
    store.skipNextOccurrence(skipped.id);
    EXPECT_FALSE(store.refreshDecayIfNeeded());
    // A needless write or notice would make observers work for nothing, so both are checked, and
    // the existing skip must survive as well.
    EXPECT_EQ(storage.writes.size(), writes);
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(store.alarm(skipped.id)->skipNextDate, at(3, 7));
}

TEST_F(AppStateTest, HandEditedMinutesLoadWithinRangeAndAreWrittenBackSo)
{
    storage.file = readFixture("state/good/edited-beyond-ranges.json");
    auto& store = start();
    ASSERT_EQ(store.alarms().size(), 1u);
    const auto& alarm = store.alarms()[0];
    // Values beyond their range do not make the load fail. They are brought to a limit in the
    // alarm's own fields, so later code reads usable numbers directly.
    EXPECT_EQ(alarm.snoozeMinutes, 1);
    EXPECT_EQ(alarm.gentleWakeLeadMinutes, 30);
    EXPECT_EQ(alarm.prayerMinutes, 20);
    const auto& settings = store.settings();
    // The settings are read through their effective accessors here, so these checks hold for the
    // values in use, in minutes or hours as each name says. The first is a whole day, 1440
    // minutes.
    EXPECT_EQ(settings.effectiveWakeLeadMinutes(), 24 * 60);
    EXPECT_EQ(settings.effectiveAwakeLeadHours(), 16);
    EXPECT_EQ(settings.effectiveRingLimitMinutes(), 30);
    EXPECT_EQ(settings.effectiveOvernightGuardLeadHours(), 1);
    EXPECT_EQ(settings.idleGuardConfig().effectiveThresholdMinutes(), 240);
    EXPECT_EQ(settings.idleGuardConfig().effectiveRingLimitMinutes(), 10);
    // The start has already saved the corrected values, so file and memory agree and a second
    // start has nothing to repair.
    EXPECT_EQ(written().alarms, store.alarms());
    EXPECT_EQ(written().settings, store.settings());
}
