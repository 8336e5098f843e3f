// A snooze on virtual time as the user meets it: every screen names its
// return as the next ring, and ending the program neither loses the ring nor
// hands its snoozes back.
#include "core/ringing/MissionArea.h"
#include "support/Alarms.h"
#include "support/EngineHarness.h"
#include "support/SnoozedAlarm.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quellora::testing {
namespace {

using Phase = RingingSession::Phase;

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
        ++h.store.revision;
        h.controller().start();
        h.advanceTo(mondayAt(7, 0, 30));
        int changes = 0;
        auto counting = h.controller().changed().connect([&] { ++changes; });
        h.report(&RingingActions::snooze);
        EXPECT_GE(changes, 1) << "the screens are told at once, not at their next refresh";

        // Never the ring that just ended, nor its following day.
        const auto next = h.controller().nextRing(h.time.now());
        ASSERT_TRUE(next);
        EXPECT_EQ(next->at, c.next);
        EXPECT_EQ(next->isSnoozeReturn, c.snoozeReturn);
        EXPECT_EQ(next->timeText(true), c.snoozeReturn ? "07:05" : "07:03");
        EXPECT_EQ(next->timeText(false), c.snoozeReturn ? "7:05 AM" : "7:03 AM");
        if (c.snoozeReturn) {
            EXPECT_EQ(next->alarm.id, alarm.id);
        }
    }
}

TEST(SnoozeTruth, OnceTheReturnRingsTheNextRingIsTheScheduledOneAgain)
{
    Snoozed s(everyDay);
    s.h.advanceTo(mondayAt(7, 5, 30));
    ASSERT_TRUE(s.h.session());
    EXPECT_EQ(s.h.session()->snoozeCount(), 1);
    s.h.solveAll();
    const auto next = s.h.controller().nextRing(s.h.time.now());
    ASSERT_TRUE(next);
    EXPECT_FALSE(next->isSnoozeReturn);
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
    };
    const Case cases[] = {
        {"restarted before the return", 1, mondayAt(7, 2), mondayAt(7, 3), mondayAt(7, 5, 30), 1, "\u00B7 2 left"},
        {"restarted after the return", 1, mondayAt(7, 2), mondayAt(7, 20), mondayAt(7, 20), 1, "\u00B7 2 left"},
        {"restarted during the return's ring", 1, mondayAt(7, 6), mondayAt(7, 7), mondayAt(7, 7), 1, "\u00B7 2 left"},
        {"restarted during a second snooze", 2, mondayAt(7, 6), mondayAt(7, 8), mondayAt(7, 10, 30), 2,
         "\u00B7 1 left"},
        {"restarted hours later", 1, mondayAt(7, 2), mondayAt(12, 0), mondayAt(12, 0), 1, "\u00B7 2 left"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Snoozed s;
        if (c.snoozesBefore == 2) {
            s.h.advanceTo(mondayAt(7, 5, 30));
            ASSERT_TRUE(s.h.session());
            s.h.report(&RingingActions::snooze);
        }
        s.h.advanceTo(c.endedAt);
        ASSERT_EQ(s.h.store.keptSnoozes.size(), 1u);
        EXPECT_EQ(s.h.store.keptSnoozes.front().occurrence, mondayAt(7, 0));

        auto after = restart(s.h, c.restartedAt);
        if (c.ringsAt > c.restartedAt) {
            EXPECT_FALSE(after->session()) << "the occurrence does not ring afresh at the start";
            EXPECT_TRUE(after->controller().isSnoozePending());
            EXPECT_TRUE(after->appDelegate.statusItemHidden);
            EXPECT_TRUE(after->power.preFireHeld);
            const auto next = after->controller().nextRing(after->time.now());
            ASSERT_TRUE(next);
            EXPECT_EQ(next->at, c.ringsAt);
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
        after->advance(600);
        EXPECT_FALSE(after->session());
        EXPECT_TRUE(after->store.keptSnoozes.empty());
        ASSERT_EQ(after->store.triggeredCalls.size(), 1u);
        EXPECT_EQ(after->store.triggeredCalls.front().second, c.ringsAt);
    }
}

TEST(SnoozeTruth, TheSnoozeLimitCountsFromTheFirstRingAcrossRestarts)
{
    // Limit 3: three snoozes, each followed by a restart, leave none.
    Snoozed s;
    auto run = restart(s.h, mondayAt(7, 1));
    for (int snooze = 2; snooze <= 3; ++snooze) {
        run->advance(300);
        ASSERT_TRUE(run->session());
        ASSERT_EQ(run->session()->snoozeCount(), snooze - 1);
        run->report(&RingingActions::snooze);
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
        after->advance(600);
        EXPECT_FALSE(after->session());
        EXPECT_FALSE(after->controller().isSnoozePending());
        EXPECT_TRUE(after->store.keptSnoozes.empty());
    }
}

TEST(SnoozeTruth, OnlyARingOfAScheduledOccurrenceIsKept)
{
    EngineHarness h(mondayAt(9, 0));
    const Alarm alarm = h.addAlarm(7, 0);
    h.controller().fire({.alarm = alarm, .trigger = RingingSession::Trigger::idleGuard, .idleMinutes = 30});
    h.report(&RingingActions::snooze);
    EXPECT_TRUE(h.controller().isSnoozePending());
    EXPECT_TRUE(h.store.keptSnoozes.empty()) << "the Idle Guard rings from what it sees, not from a time";
    const auto next = h.controller().nextRing(h.time.now());
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->isSnoozeReturn) << "its return is still the next ring";
}

} // namespace
} // namespace quellora::testing
