// A snooze on virtual time as the user meets it: every screen names its
// return as the next ring, and ending the program neither loses the ring nor
// hands its snoozes back.
#include "core/ringing/MissionArea.h"
#include "support/Alarms.h"
#include "support/Calendars.h"
#include "support/EngineHarness.h"
#include "support/ScreenText.h"
#include "support/SnoozedAlarm.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quellora::testing {
namespace {

using Phase = RingingSession::Phase;

// With every weekday set, the alarm has an occurrence on the following day too, so a test can tell
// a snooze's return from the next scheduled ring.
const WeekdaySet everyDay(allWeekdays.begin(), allWeekdays.end());

TEST(SnoozeTruth, TheNextRingEverywhereIsTheSnoozesReturnWhileItWaits)
{
    struct Case {
        const char* what;
        WeekdaySet days;
        std::optional<int> otherAlarmMinute; // another alarm at 07:mm
        TimePoint next;
        bool snoozeReturn;
    };
    // The snooze is taken at 07:00:30 for five minutes, so the return is due at 07:05:30. A second
    // alarm at 07:10 lies behind it and changes nothing, while one at 07:03 comes first, and the
    // next ring is then an ordinary one.
    const Case cases[] = {
        {"a one-shot alarm", {}, std::nullopt, mondayAt(7, 5, 30), true},
        {"a daily alarm", everyDay, std::nullopt, mondayAt(7, 5, 30), true},
        {"another alarm after the return", everyDay, 10, mondayAt(7, 5, 30), true},
        {"another alarm before the return", everyDay, 3, mondayAt(7, 3), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EngineHarness h(mondayAt(6, 59));
        const Alarm alarm = alarmAt(7, 0, c.days);
        h.store.alarmList.push_back(alarm);
        if (c.otherAlarmMinute)
            h.store.alarmList.push_back(alarmAt(7, *c.otherAlarmMinute, everyDay));
        // The alarms were put straight into the list, so the revision is raised by hand before the
        // controller starts on it.
        ++h.store.revision;
        h.controller().start();
        h.advanceTo(mondayAt(7, 0, 30));
        int changes = 0;
        // Connected once the alarm already rings, so the count starts from the snooze and leaves
        // out the changes the ring itself caused.
        auto counting = h.controller().changed().connect([&] { ++changes; });
        h.report(&RingingActions::snooze);
        EXPECT_GE(changes, 1) << "the screens are told at once, not at their next refresh";

        // Never the ring that just ended, nor its following day.
        const auto next = h.controller().nextRing(h.time.now());
        ASSERT_TRUE(next);
        EXPECT_EQ(next->at, c.next);
        EXPECT_EQ(next->isSnoozeReturn, c.snoozeReturn);
        // The text has no seconds, so a return at 07:05:30 reads 07:05. The argument picks the
        // 24-hour form, and false gives the one with AM.
        EXPECT_EQ(next->timeText(true), c.snoozeReturn ? "07:05" : "07:03");
        EXPECT_EQ(next->timeText(false), c.snoozeReturn ? "7:05 AM" : "7:03 AM");
        if (c.snoozeReturn) {
            EXPECT_EQ(next->alarm.id, alarm.id);
        }
    }
}

TEST(SnoozeTruth, OnceTheReturnRingsTheNextRingIsTheScheduledOneAgain)
{
    // The fixture hands over an alarm that rang for 07:00 and was snoozed at 07:00:30, with its
    // return still to come.
    Snoozed s(everyDay);
    s.h.advanceTo(mondayAt(7, 5, 30));
    ASSERT_TRUE(s.h.session());
    EXPECT_EQ(s.h.session()->snoozeCount(), 1);
    s.h.solveAll();
    const auto next = s.h.controller().nextRing(s.h.time.now());
    ASSERT_TRUE(next);
    EXPECT_FALSE(next->isSnoozeReturn);
    // Counted from the scheduled 07:00 and not from the return at 07:05:30: a snooze must not
    // shift the following day's ring.
    EXPECT_EQ(next->at, mondayAt(7, 0) + std::chrono::hours(24));
    EXPECT_TRUE(s.h.store.keptSnoozes.empty()) << "answered: nothing is left to keep";
}

TEST(SnoozeTruth, ARestartKeepsTheSnoozeItsReturnTimeAndItsCount)
{
    struct Case {
        const char* what;
        int snoozesBefore;     // snoozes taken before the program ends
        TimePoint endedAt;     // the program ends (no session is ended cleanly)
        TimePoint restartedAt; // and starts again
        TimePoint ringsAt;     // the kept ring comes back
        int count;
        const char* left; // the snooze pill's "left" text
        // The zone moves there just before the program ends: the same local
        // time is now another moment, which is not the snoozed occurrence.
        const char* zone = nullptr;
        WeekdaySet days = {};
    };
    // A return still ahead at the restart keeps its time, and one already past rings at the
    // restart itself. A second snooze, taken at 07:05:30, is due at 07:10:30. The text left is the
    // limit of 3 less the count, so a count of 2 leaves 1.
    const Case cases[] = {
        {"restarted before the return", 1, mondayAt(7, 2), mondayAt(7, 3), mondayAt(7, 5, 30), 1, "\u00B7 2 left"},
        {"restarted after the return", 1, mondayAt(7, 2), mondayAt(7, 20), mondayAt(7, 20), 1, "\u00B7 2 left"},
        {"restarted during the return's ring", 1, mondayAt(7, 6), mondayAt(7, 7), mondayAt(7, 7), 1, "\u00B7 2 left"},
        {"restarted during a second snooze", 2, mondayAt(7, 6), mondayAt(7, 8), mondayAt(7, 10, 30), 2,
         "\u00B7 1 left"},
        {"restarted hours later", 1, mondayAt(7, 2), mondayAt(12, 0), mondayAt(12, 0), 1, "\u00B7 2 left"},
        {"moved east, restarted before the return", 1, mondayAt(7, 2), mondayAt(7, 3), mondayAt(7, 5, 30), 1,
         "\u00B7 2 left", "Europe/Berlin"},
        {"daily, moved east, restarted before the return", 1, mondayAt(7, 2), mondayAt(7, 3), mondayAt(7, 5, 30), 1,
         "\u00B7 2 left", "Europe/Berlin", everyDay},
        {"moved east, restarted after the return", 1, mondayAt(7, 2), mondayAt(7, 20), mondayAt(7, 20), 1,
         "\u00B7 2 left", "Europe/Berlin"},
        {"moved east, restarted during a second snooze", 2, mondayAt(7, 6), mondayAt(7, 8), mondayAt(7, 10, 30), 2,
         "\u00B7 1 left", "Europe/Berlin", everyDay},
        {"moved west, restarted before the return", 1, mondayAt(7, 2), mondayAt(7, 3), mondayAt(7, 5, 30), 1,
         "\u00B7 2 left", "America/New_York"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Snoozed s(c.days);
        // The fixture took the first snooze. The second can be taken only once the return rings,
        // so the clock goes to 07:05:30 first.
        if (c.snoozesBefore == 2) {
            s.h.advanceTo(mondayAt(7, 5, 30));
            ASSERT_TRUE(s.h.session());
            s.h.report(&RingingActions::snooze);
        }
        s.h.advanceTo(c.endedAt);
        // Changed after the last advance, so the ring and its snoozes all took place under the
        // former zone and only the restart meets the new one.
        if (c.zone)
            s.h.calendar = zone(c.zone);
        // This holds at 07:06 in the one-snooze case too, where the return is already ringing: the
        // entry stays until the ring is answered, or ending the program in the middle of a ring
        // would lose it.
        ASSERT_EQ(s.h.store.keptSnoozes.size(), 1u);
        // A second snooze does not move the occurrence to 07:05:30. It stays the scheduled 07:00,
        // which is what ties all the returns to one ring.
        EXPECT_EQ(s.h.store.keptSnoozes.front().occurrence, mondayAt(7, 0));

        auto after = restart(s.h, c.restartedAt);
        // Where the return was already due at the restart, there is no wait to look at and the
        // session is expected at once.
        if (c.ringsAt > c.restartedAt) {
            EXPECT_FALSE(after->session()) << "the occurrence does not ring afresh at the start";
            // The start must bring back the whole state of a waiting snooze, not just its time:
            // the pending flag, the hidden status item and the held power request.
            EXPECT_TRUE(after->controller().isSnoozePending());
            EXPECT_TRUE(after->appDelegate.statusItemHidden);
            EXPECT_TRUE(after->power.preFireHeld);
            const auto next = after->controller().nextRing(after->time.now());
            ASSERT_TRUE(next);
            EXPECT_EQ(next->at, c.ringsAt);
            // One millisecond short of the return and then exactly on it, so a ring that comes
            // early fails as surely as one that comes late.
            after->advanceTo(c.ringsAt - Millis(1));
            EXPECT_FALSE(after->session());
            after->advanceTo(c.ringsAt);
        }
        const auto session = after->session();
        ASSERT_TRUE(session);
        EXPECT_EQ(session->phase(), Phase::ringing);
        EXPECT_EQ(session->alarm().id, s.id);
        EXPECT_EQ(session->snoozeCount(), c.count);
        EXPECT_EQ(snoozesLeft(*session), c.left);

        // One ring for the occurrence: solved, it is dealt with for good.
        after->solveAll();
        after->report(&RingingActions::startDay);
        // Ten minutes outlast the five-minute snooze, so a return wrongly left waiting would show
        // up here.
        after->advance(600);
        EXPECT_FALSE(after->session());
        EXPECT_TRUE(after->store.keptSnoozes.empty());
        ASSERT_EQ(after->store.triggeredCalls.size(), 1u);
        // The wake is recorded at the moment the return rang and was solved, with no time passing
        // in between, and not at the occurrence's 07:00.
        EXPECT_EQ(after->store.triggeredCalls.front().second, c.ringsAt);
    }
}

// Moves on to just before `moment`, five seconds at a time; what came on
// screen on the way, in words, or "" when nothing did.
std::string screenBefore(EngineHarness& h, TimePoint moment)
{
    // Short steps let a screen be caught soon after it appears, where one long jump would show
    // just what is left at its end. From 07:04:50 towards 07:05:00 there is one step to 07:04:55,
    // and the line after the loop goes on to 07:04:59.999. The moment must lie ahead of the clock.
    while (h.time.now() + secs(5) < moment) {
        h.advance(5);
        if (h.session())
            return describeScreen(h.session()) + " at " + json::formatDate(h.time.now());
    }
    h.advanceTo(moment - Millis(1));
    return h.session() ? describeScreen(h.session()) + " at " + json::formatDate(h.time.now()) : "";
}

// The count is part of the test because the same alarm ringing afresh would also match by id and
// phase, but with a count of 0.
bool ringsWithCount(EngineHarness& h, const Uuid& alarmId, int count)
{
    const auto session = h.session();
    return session && session->alarm().id == alarmId && session->phase() == Phase::ringing
           && session->snoozeCount() == count;
}

TEST(SnoozeTruth, AHeldBackReturnRingsOnceWhateverTheZoneOrClockDidUnlessTheUserEditedItAway)
{
    struct Case {
        const char* what;
        // Made at 07:05, while B rings and before A's return falls due behind it.
        std::function<void(EngineHarness&, const Uuid& a)> change;
        bool stillRings;
    };
    // Turns a plain change of an alarm into a case's action: it finds the alarm by id when the
    // case runs, changes it, and then signals the schedule change as an edit by the user would.
    // The function pointer is captured by value, so the action outlives this call.
    const auto edit = [](void (*how)(Alarm&)) {
        return [how](EngineHarness& h, const Uuid& a) {
            how(*h.store.find(a));
            h.store.scheduleChanges();
        };
    };
    // A change of zone or clock leaves the alarm's own fields alone, and a new label leaves its
    // time alone, so the return stands. A new minute or switching the alarm off is a real edit of
    // the ring and drops it.
    const Case cases[] = {
        {"nothing", [](EngineHarness&, const Uuid&) {}, true},
        {"zone moved east", [](EngineHarness& h, const Uuid&) { h.calendar = berlin(); }, true},
        {"zone moved west", [](EngineHarness& h, const Uuid&) { h.calendar = newYork(); }, true},
        {"clock set back", [](EngineHarness& h, const Uuid&) { h.time.shiftClockTo(mondayAt(6, 5)); }, true},
        {"clock set forward", [](EngineHarness& h, const Uuid&) { h.time.shiftClockTo(mondayAt(9, 5)); }, true},
        {"zone moved east, then renamed",
         [&](EngineHarness& h, const Uuid& a) {
             // The zone goes first so that the edit is looked at when 07:00 local is already
             // another moment. The rename must not be mistaken for a move of the alarm.
             h.calendar = berlin();
             edit([](Alarm& alarm) { alarm.label = "A, renamed"; })(h, a);
         },
         true},
        {"moved to 07:30", edit([](Alarm& alarm) { alarm.minute = 30; }), false},
        {"zone moved east, then moved to 07:30",
         [&](EngineHarness& h, const Uuid& a) {
             h.calendar = berlin();
             edit([](Alarm& alarm) { alarm.minute = 30; })(h, a);
         },
         false},
        {"switched off", edit([](Alarm& alarm) { alarm.isEnabled = false; }), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Snoozed s(everyDay, {.withB = true});
        // B rings from here on, half a minute before A's return at 07:05:30, so the return finds
        // the screen taken.
        s.h.advanceTo(mondayAt(7, 5));
        ASSERT_TRUE(s.h.session() && s.h.session()->alarm().id == s.b) << describeScreen(s.h.session());
        c.change(s.h, s.id);
        s.h.time.runPending();
        // A length of time and not a clock time, since some cases have just moved the clock: after
        // the set back to 06:05 this ends at 06:06.
        s.h.advance(60); // A's return falls due behind B
        ASSERT_TRUE(s.h.session() && s.h.session()->alarm().id == s.b) << describeScreen(s.h.session());
        s.h.solveAll();
        s.h.report(&RingingActions::startDay);
        // With B's session closed, the held-back return comes up through queued work, which has to
        // run before the session is looked at.
        s.h.time.runPending();
        if (!c.stillRings) {
            EXPECT_FALSE(s.h.session()) << describeScreen(s.h.session());
            continue;
        }
        ASSERT_TRUE(ringsWithCount(s.h, s.id, 1)) << describeScreen(s.h.session());
        EXPECT_EQ(s.h.session()->occurrence(), mondayAt(7, 0));
        s.h.solveAll();
        s.h.report(&RingingActions::startDay);
        // Seventy minutes carry the clock that was set back from 06:06 to 07:16, past 07:00 a
        // second time, where the occurrence must not ring afresh.
        EXPECT_EQ(screenBefore(s.h, s.h.time.now() + std::chrono::minutes(70)), "") << "it rang once";
    }
}

TEST(SnoozeTruth, ARingStartedFromItsSunriseKeepsItsOccurrenceUntilAnswered)
{
    struct Case {
        const char* what;
        std::int64_t snoozeMinutes;
        bool rescan;                        // the scheduler looks again at 06:56
        std::optional<TimePoint> restartAt; // or the program starts again then
        TimePoint returnsAt;
    };
    // Both sides of the scheduled time are covered: from 06:54, five minutes lead to 06:59, before
    // 07:00, and thirty lead to 07:24, after 07:00 has passed with the snooze still waiting.
    const Case cases[] = {
        {"5 minutes", 5, false, std::nullopt, mondayAt(6, 59)},
        {"5 minutes, a rescan meanwhile", 5, true, std::nullopt, mondayAt(6, 59)},
        {"5 minutes, a restart meanwhile", 5, false, mondayAt(6, 56), mondayAt(6, 59)},
        {"30 minutes", 30, false, std::nullopt, mondayAt(7, 24)},
        {"30 minutes, a rescan meanwhile", 30, true, std::nullopt, mondayAt(7, 24)},
        {"30 minutes, a restart meanwhile", 30, false, mondayAt(6, 56), mondayAt(7, 24)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Started from the sunrise at 06:54 and snoozed at once.
        Snoozed s(everyDay, {.sunriseLead = 10, .snoozeMinutes = c.snoozeMinutes});
        // The rest of the test goes through this pointer, which moves to the restarted program
        // where there is one. The unique_ptr below owns that one, and the fixture still supplies
        // the alarm's id.
        EngineHarness* run = &s.h;
        std::unique_ptr<EngineHarness> after;
        EXPECT_EQ(screenBefore(*run, mondayAt(6, 56)), "");
        if (c.restartAt) {
            after = restart(s.h, *c.restartAt);
            run = after.get();
        }
        // This falls within the ten-minute sunrise lead of 07:00, so a rescan that overlooked the
        // snooze could start the same occurrence a second time.
        if (c.rescan)
            run->controller().scheduler().rescan();
        const auto next = run->controller().nextRing(run->time.now());
        ASSERT_TRUE(next);
        EXPECT_TRUE(next->isSnoozeReturn) << "07:00 does not ring of its own";
        EXPECT_EQ(next->at, c.returnsAt);

        // The return alone rings for the occurrence, each time with one
        // snooze more, and the limit of 3 holds.
        TimePoint ringsAt = c.returnsAt;
        // The third ring is not snoozed. With five minutes the rings come at 06:59, 07:04 and
        // 07:09, with thirty at 07:24, 07:54 and 08:24, all before the final look up to 09:00.
        for (int count = 1; count <= 3; ++count) {
            EXPECT_EQ(screenBefore(*run, ringsAt), "") << "before the ring with count " << count;
            run->advanceTo(ringsAt);
            ASSERT_TRUE(ringsWithCount(*run, s.id, count)) << describeScreen(run->session());
            if (count < 3) {
                run->report(&RingingActions::snooze);
                ringsAt += std::chrono::minutes(c.snoozeMinutes);
            }
        }
        EXPECT_FALSE(ringing::showsSnoozePill(ringing::snoozePillInputs(*run->session(), true)));
        run->solveAll();
        run->report(&RingingActions::startDay);
        EXPECT_EQ(screenBefore(*run, mondayAt(9, 0)), "") << "answered: the occurrence is dealt with";
        // Three rings of one occurrence leave a single record, made when the last of them was
        // solved.
        ASSERT_EQ(run->store.triggeredCalls.size(), 1u);
    }
}

TEST(SnoozeTruth, TheSnoozeLimitCountsFromTheFirstRingAcrossRestarts)
{
    // Limit 3: three snoozes, each followed by a restart, leave none.
    Snoozed s;
    // The fixture's own snooze is the first of the three, and this restart at 07:01 comes before
    // its return.
    auto run = restart(s.h, mondayAt(7, 1));
    for (int snooze = 2; snooze <= 3; ++snooze) {
        // Each step of 300 seconds ends just past the return: from 07:01 to 07:06 for the one due
        // at 07:05:30, then from 07:06:01 to 07:11:01 for the one due at 07:11.
        run->advance(300);
        ASSERT_TRUE(run->session());
        ASSERT_EQ(run->session()->snoozeCount(), snooze - 1);
        run->report(&RingingActions::snooze);
        // The new program is built from the old one's state before the assignment lets the old one
        // go.
        run = restart(*run, run->time.now() + Millis(1000));
    }
    run->advance(300);
    ASSERT_TRUE(run->session());
    EXPECT_EQ(run->session()->snoozeCount(), 3);
    EXPECT_EQ(snoozesLeft(*run->session()), "\u00B7 0 left");
    EXPECT_FALSE(ringing::showsSnoozePill(ringing::snoozePillInputs(*run->session(), true)));
}

TEST(SnoozeTruth, AKeptSnoozeWhoseRingNoLongerStandsIsDropped)
{
    struct Case {
        const char* what;
        std::function<void(EngineHarness&, const Uuid&)> meanwhile;
    };
    // Both changes are made in the store while the snooze waits and without a change signal, so it
    // is the start after the restart that has to notice them.
    const Case cases[] = {
        {"the alarm was deleted", [](EngineHarness& h, const Uuid&) { h.store.alarmList.clear(); }},
        {"the occurrence was dealt with",
         [](EngineHarness& h, const Uuid& id) { h.store.find(id)->lastTriggered = mondayAt(7, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Snoozed s;
        c.meanwhile(s.h, s.id);
        auto after = restart(s.h, mondayAt(7, 3));
        // From 07:03 this reaches 07:13, well past the 07:05:30 at which the dropped return would
        // have rung.
        after->advance(600);
        EXPECT_FALSE(after->session());
        EXPECT_FALSE(after->controller().isSnoozePending());
        EXPECT_TRUE(after->store.keptSnoozes.empty());
    }
}

TEST(SnoozeTruth, ASnoozedRingAgainAfterAnUnansweredAwakeCheckIsKept)
{
    struct Case {
        const char* what;
        TimePoint restartedAt;
        TimePoint ringsAt;
        // Solving the first ring switched it off; its ring again still stands.
        bool oneShot;
    };
    // A rings at 07:00 and is solved; its check asks at 07:05 and goes
    // unanswered, so A rings again at 07:10, is snoozed then and comes back at 07:15.
    const Case cases[] = {
        {"restarted before the return", mondayAt(7, 12), mondayAt(7, 15), false},
        {"restarted after the return", mondayAt(7, 30), mondayAt(7, 30), false},
        {"a one-shot, restarted before the return", mondayAt(7, 12), mondayAt(7, 15), true},
        {"a one-shot, restarted after the return", mondayAt(7, 30), mondayAt(7, 30), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EngineHarness h(mondayAt(6, 59));
        Alarm& alarm = h.addAlarm(7, 0);
        if (c.oneShot)
            alarm.repeatDays.clear();
        alarm.awakeCheck = true;
        alarm.snoozeMinutes = 5;
        const Uuid id = alarm.id;
        h.controller().start();
        h.advanceTo(mondayAt(7, 0));
        h.solveAll();
        h.report(&RingingActions::startDay);
        h.advanceTo(mondayAt(7, 10));
        // The ring again starts with a count of 0, since the first ring was solved without a
        // snooze, and is marked as a recheck.
        ASSERT_TRUE(ringsWithCount(h, id, 0) && h.session()->isRecheck()) << describeScreen(h.session());
        h.report(&RingingActions::snooze);
        // The 07:00 ring has already been answered, which in the test above is reason to drop a
        // kept snooze, and a one-shot alarm is switched off by now as well. An entry for a ring
        // again must survive both.
        ASSERT_EQ(h.store.keptSnoozes.size(), 1u);

        auto after = restart(h, c.restartedAt);
        if (c.ringsAt > c.restartedAt) {
            EXPECT_EQ(screenBefore(*after, c.ringsAt), "");
            after->advanceTo(c.ringsAt);
        }
        ASSERT_TRUE(ringsWithCount(*after, id, 1)) << describeScreen(after->session());
        // The mark has to come through the restart, because solving a ring again must not record a
        // second wake.
        EXPECT_TRUE(after->session()->isRecheck());
        after->solveAll();
        after->report(&RingingActions::startDay);
        EXPECT_TRUE(after->store.triggeredCalls.empty()) << "the wake was recorded once, before the restart";
        EXPECT_TRUE(after->store.wakeHistory.empty());
        EXPECT_TRUE(after->store.keptSnoozes.empty());
        // Solving the ring again starts the check's five minutes anew, just as solving at 07:00
        // led to the check at 07:05.
        after->advance(300);
        ASSERT_TRUE(after->session());
        EXPECT_EQ(after->session()->phase(), Phase::awakeCheck) << "the check asks again after its ring";
    }
}

TEST(SnoozeTruth, OnlyARingOfAScheduledOccurrenceIsKept)
{
    EngineHarness h(mondayAt(9, 0));
    const Alarm alarm = h.addAlarm(7, 0);
    // Fired directly, two hours after the alarm's 07:00, so the ring belongs to no scheduled
    // occurrence that an entry could name.
    h.controller().fire({.alarm = alarm, .trigger = RingingSession::Trigger::idleGuard, .idleMinutes = 30});
    h.report(&RingingActions::snooze);
    // The snooze does wait in the running program. It is only left out of what the store keeps for
    // a restart.
    EXPECT_TRUE(h.controller().isSnoozePending());
    EXPECT_TRUE(h.store.keptSnoozes.empty()) << "the Idle Guard rings from what it sees, not from a time";
    const auto next = h.controller().nextRing(h.time.now());
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->isSnoozeReturn) << "its return is still the next ring";
}

} // namespace
} // namespace quellora::testing
