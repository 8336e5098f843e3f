// What the engine records about the schedule (when an alarm was set, which
// occurrence was dealt with, which one a ring owns) never lies ahead of the
// clock it runs under: a save on the minute, a clock a day fast put right,
// or an alarm set under a fast clock cannot turn into a ring that never comes.
#include "support/Alarms.h"
#include "support/EngineHarness.h"
#include "support/SnoozedAlarm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace quellora::testing {
namespace records_behind_clock {
namespace {

using Phase = RingingSession::Phase;
using namespace std::chrono_literals;

const WeekdaySet everyDay(allWeekdays.begin(), allWeekdays.end());
constexpr Millis oneDay = 24h;

bool ringsFor(EngineHarness& h, const Uuid& id, TimePoint occurrence)
{
    const auto session = h.session();
    return session && session->phase() == Phase::ringing && session->alarm().id == id
           && session->occurrence() == occurrence;
}

// What the store does on a save: a new alarm, one switched on, or one given
// another time or days is marked with the moment.
void save(EngineHarness& h, const Alarm& alarm)
{
    Alarm saved = alarm;
    saved.scheduleSetAt = h.time.now();
    if (auto* stored = h.store.find(alarm.id))
        *stored = saved;
    else
        h.store.alarmList.push_back(saved);
    h.store.scheduleChanges.notify();
    h.time.runPending();
}

// --- A save made just after its own minute ---

TEST(SavedOnTheMinute, AnAlarmSavedJustAfterItsTimeRingsNextTimeNotAtOnce)
{
    struct Case {
        const char* what;
        std::function<Alarm(EngineHarness&)> before; // stored before 06:59, or not at all
        std::function<void(Alarm&)> edit;
        bool oneShot;
    };
    const Case cases[] = {
        {"a one-shot added for 07:00", [](EngineHarness&) { return alarmAt(7, 0); }, [](Alarm&) {}, true},
        {"a daily moved from 08:00 to 07:00",
         [](EngineHarness& h) {
             h.store.alarmList.push_back(alarmAt(8, 0, everyDay));
             return h.store.alarmList.back();
         },
         [](Alarm& a) { a.hour = 7; }, false},
        {"a one-shot moved from 08:00 to 07:00",
         [](EngineHarness& h) {
             h.store.alarmList.push_back(alarmAt(8, 0));
             return h.store.alarmList.back();
         },
         [](Alarm& a) { a.hour = 7; }, true},
        {"a daily switched on",
         [](EngineHarness& h) {
             Alarm a = alarmAt(7, 0, everyDay);
             a.isEnabled = false;
             h.store.alarmList.push_back(a);
             return a;
         },
         [](Alarm& a) { a.isEnabled = true; }, false},
        {"a one-shot with a ten-minute sunrise switched on",
         [](EngineHarness& h) {
             Alarm a = alarmAt(7, 0);
             a.isEnabled = false;
             a.gentleWake = true;
             a.gentleWakeLeadMinutes = 10;
             h.store.alarmList.push_back(a);
             return a;
         },
         [](Alarm& a) { a.isEnabled = true; }, true},
    };
    // On the minute itself (the editor already names tomorrow), and at two
    // moments between the passes that follow it.
    const TimePoint savedAt[] = {mondayAt(7, 0), mondayAt(7, 0, 1) + 500ms, mondayAt(7, 0, 5) + 900ms};
    for (const auto& c : cases) {
        for (const auto moment : savedAt) {
            SCOPED_TRACE(std::string(c.what) + ", saved at +" + std::to_string((moment - mondayAt(7, 0)).count())
                         + " ms");
            EngineHarness h(mondayAt(6, 58));
            Alarm alarm = c.before(h);
            ++h.store.revision;
            h.controller().start();
            h.advanceTo(moment);
            c.edit(alarm);
            save(h, alarm);
            EXPECT_EQ(h.controller().nextFire(), mondayAt(7, 0) + oneDay) << "the editor names tomorrow";

            h.advanceTo(mondayAt(7, 1));
            EXPECT_FALSE(h.session()) << "07:00 went by before the save";
            EXPECT_TRUE(h.store.find(alarm.id)->isEnabled) << "not used up";
            h.advanceTo(mondayAt(7, 0, 6) + oneDay);
            EXPECT_TRUE(ringsFor(h, alarm.id, mondayAt(7, 0) + oneDay)) << "tomorrow's 07:00 rings";
        }
    }
}

TEST(SavedOnTheMinute, AOneShotSavedJustBeforeItsTimeRingsAtIt)
{
    EngineHarness h(mondayAt(6, 58));
    h.controller().start();
    h.advanceTo(mondayAt(6, 59, 59) + 500ms);
    const Alarm alarm = alarmAt(7, 0);
    save(h, alarm);
    h.advanceTo(mondayAt(7, 0, 6));
    EXPECT_TRUE(ringsFor(h, alarm.id, mondayAt(7, 0)));
}

// --- A clock a day fast, put right under a ring ---

struct Rang {
    TimePoint occurrence;
    int count;
    bool operator==(const Rang&) const = default;
};

void PrintTo(const Rang& rang, std::ostream* os)
{
    *os << "occurrence " << rang.occurrence.time_since_epoch().count() << "ms @" << rang.count;
}

std::vector<Rang> firstRingOf(TimePoint occurrence)
{
    return {Rang{occurrence, 0}};
}

// Moves on to `until` a second at a time, solving every ring of `id` at once
// and closing its celebration; notes each ring's occurrence and count.
std::vector<Rang> ringsUntil(EngineHarness& h, const Uuid& id, TimePoint until)
{
    std::vector<Rang> rings;
    for (;;) {
        const auto session = h.session();
        if (session && session->phase() == Phase::ringing) {
            if (session->alarm().id == id)
                rings.push_back(Rang{session->occurrence().value_or(TimePoint{}), session->snoozeCount()});
            h.solveAll();
            continue;
        }
        if (session && session->phase() == Phase::celebration) {
            h.report(&RingingActions::startDay);
            h.time.runPending();
            continue;
        }
        if (h.time.now() >= until)
            return rings;
        h.advance(1);
    }
}

// Daily A at 07:00 (snooze 5 minutes, limit 3) rings while the clock says
// Tuesday and it is Monday; the time server puts the clock right. Whatever
// the user did, the real Tuesday's 07:00 rings, once.
TEST(AClockADayFast, PutRightUnderARingTheRealNextDayStillRings)
{
    const auto fastTuesday = [](int hour, int minute, int second = 0) {
        return mondayAt(hour, minute, second) + oneDay;
    };
    struct Case {
        const char* what;
        // From the ring at the fast clock's Tuesday 07:00:30 until the clock
        // reads Monday 07:30; returns the program that runs on.
        std::function<std::unique_ptr<EngineHarness>(EngineHarness&)> morning;
    };
    const auto putRight = [](EngineHarness& h, TimePoint to) { h.time.shiftClockTo(to); };
    const Case cases[] = {
        {"solved, then put right",
         [&](EngineHarness& h) {
             h.solveAll();
             h.report(&RingingActions::startDay);
             putRight(h, mondayAt(7, 2));
             return nullptr;
         }},
        {"put right while it rings, then solved",
         [&](EngineHarness& h) {
             putRight(h, mondayAt(7, 1));
             h.advance(20);
             h.solveAll();
             h.report(&RingingActions::startDay);
             return nullptr;
         }},
        {"put right while it rings, then given up",
         [&](EngineHarness& h) {
             putRight(h, mondayAt(7, 1));
             h.advanceTo(mondayAt(7, 25));
             EXPECT_FALSE(h.session()) << "given up at its limit";
             return nullptr;
         }},
        {"snoozed, put right during the snooze",
         [&](EngineHarness& h) {
             h.report(&RingingActions::snooze);
             h.advance(60);
             putRight(h, mondayAt(7, 2));
             h.advanceTo(mondayAt(7, 6, 10));
             EXPECT_TRUE(h.session() && h.session()->snoozeCount() == 1) << "the return comes after its snooze";
             h.report(&RingingActions::snooze);
             h.advanceTo(mondayAt(7, 11, 20));
             EXPECT_TRUE(h.session() && h.session()->snoozeCount() == 2);
             h.solveAll();
             h.report(&RingingActions::startDay);
             return nullptr;
         }},
        {"snoozed, put right while the program was down",
         [&](EngineHarness& h) {
             h.report(&RingingActions::snooze);
             auto after = restart(h, mondayAt(7, 3));
             // The kept snooze stood for a Tuesday not come yet: dropped, and
             // the Monday the ring really was rings at start.
             EXPECT_EQ(ringsUntil(*after, after->store.alarmList.front().id, mondayAt(7, 30)),
                       firstRingOf(mondayAt(7, 0)));
             return after;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EngineHarness h(fastTuesday(6, 58));
        Alarm alarm = alarmAt(7, 0, everyDay);
        alarm.snoozeLimit = 3;
        const Uuid id = alarm.id;
        h.store.alarmList.push_back(alarm);
        ++h.store.revision;
        h.controller().start();
        h.advanceTo(fastTuesday(7, 0, 30));
        ASSERT_TRUE(ringsFor(h, id, fastTuesday(7, 0)));

        auto after = c.morning(h);
        EngineHarness& run = after ? *after : h;
        run.advanceTo(std::max(run.time.now(), mondayAt(7, 30)));
        for (const auto& stored : run.store.alarmList) {
            EXPECT_LE(stored.lastTriggered.value_or(TimePoint{}), run.time.now()) << "no mark lies a day ahead";
        }
        EXPECT_TRUE(ringsUntil(run, id, fastTuesday(6, 59)).empty()) << "nothing more on Monday";
        EXPECT_EQ(ringsUntil(run, id, fastTuesday(7, 0, 6)), firstRingOf(fastTuesday(7, 0)))
            << "the real Tuesday 07:00 rings";
    }
}

// --- An alarm set under a fast clock ---

// A at 07:00 is set at 06:30 while the clock is fast; a minute later the clock
// is put right (unless the program is down by then). However the program
// ends and starts around 07:00, A rings that morning, as with a right clock.
TEST(SetUnderAFastClock, TheStartsCatchUpStillRingsIt)
{
    struct Case {
        const char* what;
        Millis fastBy;
        bool putRightWhileRunning;
        TimePoint endsAt; // real time; the program runs until then
        TimePoint startsAt;
    };
    const Case cases[] = {
        {"right clock, down across 07:00", 0ms, true, mondayAt(6, 45), mondayAt(7, 10)},
        {"an hour fast, down across 07:00", 1h, true, mondayAt(6, 45), mondayAt(7, 10)},
        {"a day fast, down across 07:00", oneDay, true, mondayAt(6, 45), mondayAt(7, 10)},
        {"an hour fast, restarted over 07:00", 1h, true, mondayAt(6, 59, 58), mondayAt(7, 0, 5)},
        {"a day fast, restarted over 07:00", oneDay, true, mondayAt(6, 59, 58), mondayAt(7, 0, 5)},
        {"an hour fast, put right while down", 1h, false, mondayAt(6, 30, 30), mondayAt(7, 10)},
        {"a day fast, put right while down", oneDay, false, mondayAt(6, 30, 30), mondayAt(7, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EngineHarness h(mondayAt(6, 29) + c.fastBy);
        h.controller().start();
        h.advanceTo(mondayAt(6, 30) + c.fastBy);
        const Alarm alarm = alarmAt(7, 0, everyDay);
        save(h, alarm);
        if (c.putRightWhileRunning) {
            h.advance(60);
            h.time.shiftClockTo(mondayAt(6, 31));
            h.advanceTo(c.endsAt);
            ASSERT_FALSE(h.session());
        } else {
            h.advanceTo(c.endsAt + c.fastBy);
        }
        auto after = restart(h, c.startsAt);
        EXPECT_EQ(ringsUntil(*after, alarm.id, c.startsAt + 6s), firstRingOf(mondayAt(7, 0)));
        for (const auto& stored : after->store.alarmList)
            EXPECT_LE(stored.scheduleSetAt.value_or(TimePoint{}), c.startsAt) << "no mark lies ahead of the clock";
    }
}

TEST(SetUnderAFastClock, TheRunningProgramRingsItOnceTheClockIsPutRight)
{
    EngineHarness h(mondayAt(7, 29));
    h.controller().start();
    h.advanceTo(mondayAt(7, 30));
    const Alarm alarm = alarmAt(7, 0, everyDay);
    save(h, alarm);
    h.advance(60);
    h.time.shiftClockTo(mondayAt(6, 31));
    EXPECT_EQ(ringsUntil(h, alarm.id, mondayAt(7, 0, 6)), firstRingOf(mondayAt(7, 0)));
}

} // namespace
} // namespace records_behind_clock
} // namespace quellora::testing
