// Mornings in which the clock, the zone or a restart crosses a ring: the
// clock moved by minutes, hours, a day or a year under a ring, a snooze, the
// wait for an awake check or while the program was down; a zone change
// before the first snooze; an edit of an alarm whose return waits; and a
// restart at any moment nothing is on screen. Each is held to one promise:
// an alarm rings when it should, once, and as the user set it.
//
// How the rules read where the clock was moved: a clock set back no further
// than the scheduler looks back is taken to be put wrong, so the occurrence
// that rang stays dealt with (a clock that was up to that much fast and is
// put right gives up that real morning's ring, as it always did); set back
// further, the clock was wrong, and the occurrence rings when its time comes.
// A clock set forward over an occurrence rings it, late.
#include "support/Alarms.h"
#include "support/Calendars.h"
#include "support/EngineHarness.h"
#include "support/SnoozedAlarm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quellora::testing {
namespace clock_crossings {
namespace {

using Phase = RingingSession::Phase;
using namespace std::chrono_literals;

const WeekdaySet everyDay(allWeekdays.begin(), allWeekdays.end());

enum class Answer { snooze, solve };

// Runs one program after another over the same store on virtual time,
// answering each ring `answerAfter` after it began and every awake check at
// once, and notes each ring as "<alarm> <clock> @<count>".
struct Mornings {
    explicit Mornings(TimePoint start) : h(std::make_unique<EngineHarness>(start)) {}

    std::unique_ptr<EngineHarness> h;
    std::vector<std::string> heard;
    std::vector<Uuid> ids; // named A, B, ... in this order
    // What the user does to the n-th ring heard (from 0).
    std::function<Answer(std::size_t)> answer = [](std::size_t n) { return n == 0 ? Answer::snooze : Answer::solve; };
    Millis answerAfter = 20s;

    Alarm& add(Alarm alarm)
    {
        ids.push_back(alarm.id);
        h->store.alarmList.push_back(std::move(alarm));
        ++h->store.revision;
        return h->store.alarmList.back();
    }

    void restartAt(TimePoint clock, std::optional<Calendar> zone = std::nullopt)
    {
        h = restart(*h, clock, zone);
        m_seen.reset();
    }

    // Moves on by `span` of real time.
    void runFor(Millis span)
    {
        // What the caller did before may make something due at the next pass.
        m_quietSince = m_real;
        for (Millis done{0}; done < span;) {
            step();
            const Millis chunk = std::min(idleSpan(), span - done);
            h->time.advance(chunk);
            m_real += chunk;
            done += chunk;
        }
        step();
    }

    // Moves on until the clock reads `clock`.
    void runUntilClock(TimePoint clock)
    {
        while (h->time.now() < clock)
            runFor(std::min<Millis>(std::chrono::duration_cast<Millis>(clock - h->time.now()), 1h));
    }

private:
    // How far time may move without a ring going unanswered or a check
    // timing out: to just before the next ring, or a second.
    Millis idleSpan() const
    {
        auto& controller = h->controller();
        // A check asks within five minutes of the last screen, and waits five.
        const auto& alarms = h->store.alarmList;
        const bool checks = std::any_of(alarms.begin(), alarms.end(),
                                        [](const Alarm& alarm) { return alarm.awakeCheck.value_or(false); });
        if (h->session() || controller.isRingingActive() || m_real < m_quietSince + 10s
            || (checks && m_real < m_lastScreen + 11min))
            return 1s;
        const auto next = controller.nextRing(h->time.now());
        if (!next)
            return 1h;
        const auto until = std::chrono::duration_cast<Millis>(next->at - h->time.now()) - 10s;
        return std::clamp<Millis>(until, 1s, 1h);
    }

    std::string name(const Uuid& id) const
    {
        const auto it = std::find(ids.begin(), ids.end(), id);
        return std::string(1, static_cast<char>('A' + (it - ids.begin())));
    }

    void step()
    {
        for (int guard = 0; guard < 20; ++guard) {
            const auto session = h->session();
            if (!session)
                return;
            m_lastScreen = m_real;
            if (session->phase() == Phase::celebration) {
                h->report(&RingingActions::startDay);
                h->time.runPending();
                continue;
            }
            if (session->phase() == Phase::awakeCheck) {
                h->report(&RingingActions::awakeConfirmed);
                h->time.runPending();
                continue;
            }
            if (session->phase() != Phase::ringing)
                return;
            if (session != m_seen) {
                m_seen = session;
                m_ringingFor = 0s;
                heard.push_back(name(session->alarm().id) + " " + json::formatDate(h->time.now()) + " @"
                                + std::to_string(session->snoozeCount()));
                m_answer = answer(heard.size() - 1);
            }
            if (m_ringingFor < answerAfter) {
                m_ringingFor += 1s;
                return;
            }
            if (m_answer == Answer::snooze)
                h->report(&RingingActions::snooze);
            else
                h->solveAll();
            h->time.runPending();
        }
    }

    std::shared_ptr<const RingingSession> m_seen;
    Millis m_ringingFor{0};
    Answer m_answer = Answer::solve;
    // Real time, counted from the start: the clock may be moved.
    Millis m_real{0};
    Millis m_lastScreen{-1h};
    Millis m_quietSince{0};
};

Alarm dailyA()
{
    Alarm alarm = alarmAt(7, 0, everyDay);
    alarm.snoozeMinutes = 5;
    alarm.snoozeLimit = 3;
    return alarm;
}

std::string ring(const char* alarm, const char* utcMoment, int count)
{
    return std::string(alarm) + " " + utcMoment + " @" + std::to_string(count);
}

// --- The clock moved under each step of a morning ---

// Daily A at 07:00 (snooze 5 minutes, limit 3) rings at 07:00 and is snoozed
// at 07:00:20, its return solved; or, with an awake check, it is solved at
// 07:00:20 and the check answered when it asks. The clock moves while A
// rings (07:00:20, just before the snooze), during the snooze or the wait
// for the check (07:02), or while the program is down (it ends at 07:01
// and starts again at 07:03 real time on the moved clock). What A rings
// until the clock reads the second 07:00 after the change:
TEST(ClockMoves, UnderARingASnoozeACheckOrADownedProgramTheMorningRingsOnce)
{
    enum class When { ringing, snoozed, checkWait, down };
    struct Case {
        const char* what;
        When when;
        Millis by;
        std::vector<std::string> after; // A's rings after the first, at 07:00 @0
    };
    constexpr Millis year = 24h * 365;
    const Case cases[] = {
        // Within reach back: the 07:00 that rang stays dealt with.
        {"set back 30 min while it rings",
         When::ringing,
         -30min,
         {ring("A", "2025-03-03T06:35:20Z", 1), ring("A", "2025-03-04T07:00:00Z", 0)}},
        {"set back 3 h while it rings (a clock 3 h fast put right)",
         When::ringing,
         -3h,
         {ring("A", "2025-03-03T04:05:20Z", 1), ring("A", "2025-03-04T07:00:00Z", 0)}},
        {"set back 5 h during the snooze",
         When::snoozed,
         -5h,
         {ring("A", "2025-03-03T02:05:20Z", 1), ring("A", "2025-03-04T07:00:00Z", 0)}},
        {"set back 5 h while down",
         When::down,
         -5h,
         {ring("A", "2025-03-03T02:08:00Z", 1), ring("A", "2025-03-04T07:00:00Z", 0)}},
        {"set back 3 h while the check waits", When::checkWait, -3h, {ring("A", "2025-03-04T07:00:00Z", 0)}},
        // Beyond reach back: the clock was wrong; 07:00 rings when it comes.
        {"set back 7 h while it rings",
         When::ringing,
         -7h,
         {ring("A", "2025-03-03T00:05:20Z", 1), ring("A", "2025-03-03T07:00:00Z", 0),
          ring("A", "2025-03-04T07:00:00Z", 0)}},
        {"set back 7 h during the snooze",
         When::snoozed,
         -7h,
         {ring("A", "2025-03-03T00:05:20Z", 1), ring("A", "2025-03-03T07:00:00Z", 0),
          ring("A", "2025-03-04T07:00:00Z", 0)}},
        // The program never saw the change: the kept snooze stands for an
        // occurrence still to come, and is dropped.
        {"set back 7 h while down",
         When::down,
         -7h,
         {ring("A", "2025-03-03T07:00:00Z", 0), ring("A", "2025-03-04T07:00:00Z", 0)}},
        {"set back 7 h while the check waits",
         When::checkWait,
         -7h,
         {ring("A", "2025-03-03T07:00:00Z", 0), ring("A", "2025-03-04T07:00:00Z", 0)}},
        // The snooze now stands for Sunday's 07:00, the one before now.
        {"set back a day during the snooze",
         When::snoozed,
         -24h,
         {ring("A", "2025-03-02T07:05:20Z", 1), ring("A", "2025-03-03T07:00:00Z", 0),
          ring("A", "2025-03-04T07:00:00Z", 0)}},
        {"set back a day while down",
         When::down,
         -24h,
         {ring("A", "2025-03-02T07:03:00Z", 0), ring("A", "2025-03-03T07:00:00Z", 0),
          ring("A", "2025-03-04T07:00:00Z", 0)}},
        {"set back a day while the check waits",
         When::checkWait,
         -24h,
         {ring("A", "2025-03-03T07:00:00Z", 0), ring("A", "2025-03-04T07:00:00Z", 0)}},
        {"set back a year while it rings",
         When::ringing,
         -year,
         {ring("A", "2024-03-03T07:05:20Z", 1), ring("A", "2024-03-04T07:00:00Z", 0),
          ring("A", "2024-03-05T07:00:00Z", 0)}},
        {"set back a year while down",
         When::down,
         -year,
         {ring("A", "2024-03-03T07:03:00Z", 0), ring("A", "2024-03-04T07:00:00Z", 0),
          ring("A", "2024-03-05T07:00:00Z", 0)}},
        // Forward: the return comes after the time it had left; a clock set
        // over the next 07:00 rings it, and answering that answers A.
        {"set forward 5 h during the snooze",
         When::snoozed,
         5h,
         {ring("A", "2025-03-03T12:05:20Z", 1), ring("A", "2025-03-04T07:00:00Z", 0),
          ring("A", "2025-03-05T07:00:00Z", 0)}},
        {"set forward 5 h while down",
         When::down,
         5h,
         {ring("A", "2025-03-03T12:03:00Z", 1), ring("A", "2025-03-04T07:00:00Z", 0),
          ring("A", "2025-03-05T07:00:00Z", 0)}},
        {"set forward a day while it rings",
         When::ringing,
         24h,
         {ring("A", "2025-03-04T07:00:25Z", 0), ring("A", "2025-03-05T07:00:00Z", 0),
          ring("A", "2025-03-06T07:00:00Z", 0)}},
        {"set forward a day during the snooze",
         When::snoozed,
         24h,
         {ring("A", "2025-03-04T07:02:05Z", 0), ring("A", "2025-03-05T07:00:00Z", 0),
          ring("A", "2025-03-06T07:00:00Z", 0)}},
        {"set forward a day while down",
         When::down,
         24h,
         {ring("A", "2025-03-04T07:03:00Z", 0), ring("A", "2025-03-05T07:00:00Z", 0),
          ring("A", "2025-03-06T07:00:00Z", 0)}},
        {"set forward a day while the check waits",
         When::checkWait,
         24h,
         {ring("A", "2025-03-04T07:02:05Z", 0), ring("A", "2025-03-05T07:00:00Z", 0),
          ring("A", "2025-03-06T07:00:00Z", 0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Mornings m(mondayAt(6, 59));
        Alarm& a = m.add(dailyA());
        a.awakeCheck = c.when == When::checkWait;
        if (c.when == When::checkWait)
            m.answer = [](std::size_t) { return Answer::solve; };
        m.h->controller().start();
        m.runFor(80s);
        ASSERT_EQ(m.heard, std::vector<std::string>{ring("A", "2025-03-03T07:00:00Z", 0)});
        switch (c.when) {
        case When::ringing:
            m.h->time.shiftClockTo(m.h->time.now() + c.by);
            break;
        case When::snoozed:
        case When::checkWait:
            m.runFor(100s);
            ASSERT_FALSE(m.h->session());
            m.h->time.shiftClockTo(m.h->time.now() + c.by);
            break;
        case When::down:
            m.runFor(40s);
            m.restartAt(mondayAt(7, 3) + c.by);
            break;
        }
        // The second 07:00 on the clock after the change.
        const auto moved = m.h->time.now();
        auto secondSeven = dailyA().nextFireDate(moved, m.h->calendar);
        secondSeven = dailyA().nextFireDate(secondSeven.value_or(moved), m.h->calendar);
        ASSERT_TRUE(secondSeven);
        m.runUntilClock(*secondSeven + 30s);
        std::vector<std::string> after(m.heard.begin() + 1, m.heard.end());
        EXPECT_EQ(after, c.after);
        for (const auto& stored : m.h->store.alarmList)
            EXPECT_LE(stored.lastTriggered.value_or(TimePoint{}), m.h->time.now() + AlarmScheduler::lookBack)
                << "no mark lies beyond the reach ahead of the clock";
    }
}

// --- A restart changes nothing about what rings ---

struct Plan {
    const char* what;
    // Every ring of the hour, as "<alarm> <clock> @<count>".
    std::vector<std::string> rings;
    std::function<void(Mornings&)> setUp; // from 06:50
    // Real seconds after 06:50, and what happens then.
    std::vector<std::pair<int, std::function<void(Mornings&)>>> events;
    std::function<Answer(std::size_t)> answer = [](std::size_t n) { return n == 0 ? Answer::snooze : Answer::solve; };
    Millis answerAfter = 20s;
    Calendar zone = Calendar::utc();
};

// Plays the plan for an hour from 06:50, ending the program and
// starting it again over its store at `restartAt` real seconds when nothing
// is on screen then; false when something was.
bool play(const Plan& plan, std::optional<int> restartAt, std::vector<std::string>& heard)
{
    Mornings m(mondayAt(6, 50));
    m.h->calendar = plan.zone;
    plan.setUp(m);
    m.answer = plan.answer;
    m.answerAfter = plan.answerAfter;
    m.h->controller().start();
    auto events = plan.events;
    bool restarted = !restartAt;
    if (restartAt) {
        events.emplace_back(*restartAt, [&](Mornings& run) {
            if (run.h->session())
                return;
            run.restartAt(run.h->time.now());
            restarted = true;
        });
    }
    std::stable_sort(events.begin(), events.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    int second = 0;
    for (auto& [at, act] : events) {
        m.runFor(std::chrono::seconds(at - second));
        second = at;
        act(m);
    }
    // An hour of real time, and on to Monday 07:45 on a clock set back.
    m.runFor(std::chrono::seconds(3600 - second));
    m.runUntilClock(mondayAt(7, 45));
    heard = m.heard;
    return restarted;
}

// An edit of A through the store, which marks when a schedule was set.
std::function<void(Mornings&)> editA(std::function<void(Alarm&)> change)
{
    return [change = std::move(change)](Mornings& m) {
        Alarm& stored = *m.h->store.find(m.ids.front());
        const Alarm before = stored;
        change(stored);
        if ((stored.isEnabled && !before.isEnabled) || stored.hour != before.hour || stored.minute != before.minute
            || stored.repeatDays != before.repeatDays)
            stored.scheduleSetAt = m.h->time.now();
        m.h->store.scheduleChanges.notify();
        m.h->time.runPending();
    };
}

void deleteA(Mornings& m)
{
    std::erase_if(m.h->store.alarmList, [&](const Alarm& alarm) { return alarm.id == m.ids.front(); });
    m.h->store.scheduleChanges.notify();
    m.h->time.runPending();
}

// The user is up before the ring and leaves the sunrise for the missions.
void startMissionEarly(Mornings& m)
{
    if (m.h->session() && m.h->session()->phase() == Phase::gentle)
        m.h->report(&RingingActions::startMission);
}

std::function<void(Mornings&)> moveClock(Millis by)
{
    return [by](Mornings& m) { m.h->time.shiftClockTo(m.h->time.now() + by); };
}

// Each plan is played once straight through, which rings as listed, and once
// more for every restart every 30 s over its first 40 minutes, which must
// ring the same. A restart while a ring or a check is on screen may ring it
// again; those are left out.
TEST(RestartAnywhere, WhateverTheRunningProgramRingsARestartedOneRings)
{
    const auto withA = [](Mornings& m) { m.add(dailyA()); };
    const auto withSunrise = [](Mornings& m) {
        Alarm& a = m.add(dailyA());
        a.gentleWake = true;
        a.gentleWakeLeadMinutes = 10;
    };
    const auto snoozeTwice = [](std::size_t n) { return n < 2 ? Answer::snooze : Answer::solve; };
    const Plan plans[] = {
        {"two alarms at one minute, each snoozed",
         {ring("A", "2025-03-03T07:00:00Z", 0), ring("B", "2025-03-03T07:00:20Z", 0),
          ring("A", "2025-03-03T07:05:20Z", 1), ring("B", "2025-03-03T07:05:40Z", 1)},
         [](Mornings& m) {
             m.add(dailyA());
             m.add(dailyA());
         },
         {},
         snoozeTwice},
        {"a sunrise left for the missions early, then snoozed",
         {ring("A", "2025-03-03T06:55:30Z", 0), ring("A", "2025-03-03T07:00:50Z", 1)},
         withSunrise,
         {{5 * 60 + 30, startMissionEarly}}},
        {"a sunrise's ring snoozed twice",
         {ring("A", "2025-03-03T07:00:00Z", 0), ring("A", "2025-03-03T07:05:20Z", 1),
          ring("A", "2025-03-03T07:10:40Z", 2)},
         withSunrise,
         {},
         snoozeTwice},
        {"moved to 07:30 while the return waits",
         {ring("A", "2025-03-03T07:00:00Z", 0), ring("A", "2025-03-03T07:05:20Z", 1),
          ring("A", "2025-03-03T07:30:00Z", 0)},
         withA,
         {{12 * 60, editA([](Alarm& a) { a.minute = 30; })}}},
        {"switched off while the return waits",
         {ring("A", "2025-03-03T07:00:00Z", 0), ring("A", "2025-03-03T07:05:20Z", 1)},
         withA,
         {{12 * 60, editA([](Alarm& a) { a.isEnabled = false; })}}},
        {"switched off and on again while the return waits",
         {ring("A", "2025-03-03T07:00:00Z", 0), ring("A", "2025-03-03T07:05:20Z", 1)},
         withA,
         {{12 * 60, editA([](Alarm& a) { a.isEnabled = false; })},
          {12 * 60 + 20, editA([](Alarm& a) { a.isEnabled = true; })}}},
        // A snoozed at 07:01:30, its return at 07:06:30 waits behind B's ring
        // from 07:06 to 07:07:30.
        {"moved to 07:30 while the return is held back behind B",
         {ring("A", "2025-03-03T07:00:00Z", 0), ring("B", "2025-03-03T07:06:00Z", 0),
          ring("A", "2025-03-03T07:30:00Z", 0)},
         [](Mornings& m) {
             m.add(dailyA());
             m.add(alarmAt(7, 6, everyDay));
         },
         {{17 * 60, editA([](Alarm& a) { a.minute = 30; })}},
         [](std::size_t n) { return n == 0 ? Answer::snooze : Answer::solve; },
         90s},
        {"deleted while the return waits", {ring("A", "2025-03-03T07:00:00Z", 0)}, withA, {{12 * 60, deleteA}}},
        {"deleted while the return is held back behind B",
         {ring("A", "2025-03-03T07:00:00Z", 0), ring("B", "2025-03-03T07:06:00Z", 0)},
         [](Mornings& m) {
             m.add(dailyA());
             m.add(alarmAt(7, 6, everyDay));
         },
         {{17 * 60, deleteA}},
         [](std::size_t n) { return n == 0 ? Answer::snooze : Answer::solve; },
         90s},
        {"the clock set back 7 h in a sunrise",
         {ring("A", "2025-03-03T07:00:00Z", 0), ring("A", "2025-03-03T07:05:20Z", 1)},
         withSunrise,
         {{5 * 60, moveClock(-7h)}}},
        {"a sunrise left for the missions, snoozed, the clock set back 7 h in the snooze",
         {ring("A", "2025-03-03T06:55:30Z", 0), ring("A", "2025-03-03T00:00:50Z", 1),
          ring("A", "2025-03-03T07:00:00Z", 0)},
         withSunrise,
         {{5 * 60 + 30, startMissionEarly}, {7 * 60, moveClock(-7h)}}},
        {"the clock set back 30 min during the snooze",
         {ring("A", "2025-03-03T07:00:00Z", 0), ring("A", "2025-03-03T06:35:20Z", 1),
          ring("A", "2025-03-03T06:40:40Z", 2)},
         withA,
         {{12 * 60, moveClock(-30min)}},
         snoozeTwice},
        {"the clock set back 5 h during the snooze",
         {ring("A", "2025-03-03T07:00:00Z", 0), ring("A", "2025-03-03T02:05:20Z", 1),
          ring("A", "2025-03-03T02:10:40Z", 2)},
         withA,
         {{12 * 60, moveClock(-5h)}},
         snoozeTwice},
        {"the clock set back 7 h during the snooze",
         {ring("A", "2025-03-03T07:00:00Z", 0), ring("A", "2025-03-03T00:05:20Z", 1),
          ring("A", "2025-03-03T00:10:40Z", 2), ring("A", "2025-03-03T07:00:00Z", 0)},
         withA,
         {{12 * 60, moveClock(-7h)}},
         snoozeTwice},
        {"the clock set back a day during the snooze",
         {ring("A", "2025-03-03T07:00:00Z", 0), ring("A", "2025-03-02T07:05:20Z", 1),
          ring("A", "2025-03-02T07:10:40Z", 2), ring("A", "2025-03-03T07:00:00Z", 0)},
         withA,
         {{12 * 60, moveClock(-24h)}},
         snoozeTwice},
        {"the clock set forward a day during the snooze",
         {ring("A", "2025-03-03T07:00:00Z", 0), ring("A", "2025-03-04T07:02:05Z", 0),
          ring("A", "2025-03-04T07:07:25Z", 1)},
         withA,
         {{12 * 60, moveClock(24h)}},
         snoozeTwice},
        {"the clock set back 3 h after the ring was solved",
         {ring("A", "2025-03-03T07:00:00Z", 0)},
         withA,
         {{12 * 60, moveClock(-3h)}},
         [](std::size_t) { return Answer::solve; }},
        // London to Berlin after A fell due, before the first tap at 07:01:40;
        // A's return waits behind B (08:06 in Berlin), answered at 07:07:40.
        {"the zone changed east before the first snooze, the return held back",
         {ring("A", "2025-03-03T07:00:00Z", 0), ring("B", "2025-03-03T07:06:00Z", 0),
          ring("A", "2025-03-03T07:07:40Z", 1)},
         [](Mornings& m) {
             m.add(dailyA());
             m.add(alarmAt(8, 6, everyDay));
         },
         {{10 * 60 + 10, [](Mornings& m) { m.h->calendar = berlin(); }}},
         [](std::size_t n) { return n == 0 ? Answer::snooze : Answer::solve; },
         100s,
         zone("Europe/London")},
    };
    for (const auto& plan : plans) {
        SCOPED_TRACE(plan.what);
        std::vector<std::string> straight;
        play(plan, std::nullopt, straight);
        EXPECT_EQ(straight, plan.rings) << "running on";
        for (int at = 5 * 60; at <= 45 * 60; at += 30) {
            // A restart at the moment of a clock change is one the running
            // program never saw: what it may do is another test's.
            if (std::any_of(plan.events.begin(), plan.events.end(), [&](const auto& e) { return e.first == at; }))
                continue;
            std::vector<std::string> heard;
            if (play(plan, at, heard)) {
                EXPECT_EQ(heard, straight) << "restarted " << at << " s after 06:50";
            }
        }
    }
}

// --- Zones and summer time ---

// A daily alarm rings on a morning the clocks change, and the zone changes
// five seconds after it fell due, before the first snooze (nine seconds);
// the program runs on, or restarts during the snooze. Either way the return
// comes with its count and the occurrence does not ring afresh. Going west,
// the alarm's time comes round again in the new zone, which no rule settles:
// there, only running on and restarting are held to the same rings.
TEST(ZonesAndSummerTime, AZoneChangeBeforeTheFirstSnoozeOnAClockChangeMorningRingsTheReturnOnly)
{
    const Calendar london = zone("Europe/London");
    struct Case {
        const char* what;
        const char* start; // ten minutes before the ring
        int hour;
        int minute;
        Calendar from;
        std::optional<Calendar> to;
        std::vector<std::string> rings; // empty: not settled, only compared
    };
    const Case cases[] = {
        {"01:30 on the night London's clocks go back (it comes twice)",
         "2025-10-26T00:20:00Z",
         1,
         30,
         london,
         std::nullopt,
         {ring("A", "2025-10-26T00:30:00Z", 0), ring("A", "2025-10-26T00:35:09Z", 1)}},
        {"01:30 on the night London's clocks go forward (it never comes)",
         "2025-03-30T00:50:00Z",
         1,
         30,
         london,
         std::nullopt,
         {ring("A", "2025-03-30T01:00:00Z", 0), ring("A", "2025-03-30T01:05:09Z", 1)}},
        {"London to Berlin on the morning the clocks went forward",
         "2025-03-30T05:50:00Z",
         7,
         0,
         london,
         berlin(),
         {ring("A", "2025-03-30T06:00:00Z", 0), ring("A", "2025-03-30T06:05:09Z", 1)}},
        {"London to Berlin on the morning the clocks went back",
         "2025-10-26T06:50:00Z",
         7,
         0,
         london,
         berlin(),
         {ring("A", "2025-10-26T07:00:00Z", 0), ring("A", "2025-10-26T07:05:09Z", 1)}},
        {"Berlin to London on the morning the clocks went forward", "2025-03-30T04:50:00Z", 7, 0, berlin(), london, {}},
        {"Berlin to London on the morning the clocks went back", "2025-10-26T05:50:00Z", 7, 0, berlin(), london, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> runningOn;
        for (const bool restarts : {false, true}) {
            Mornings m(utc(c.start));
            m.h->calendar = c.from;
            Alarm& a = m.add(dailyA());
            a.hour = c.hour;
            a.minute = c.minute;
            m.answerAfter = 10s;
            m.h->controller().start();
            m.runFor(605s);
            ASSERT_EQ(m.heard.size(), 1u) << "it rings";
            if (c.to)
                m.h->calendar = *c.to;
            m.runFor(115s);
            if (restarts)
                m.restartAt(m.h->time.now());
            m.runFor(5h);
            if (!restarts) {
                runningOn = m.heard;
                if (!c.rings.empty()) {
                    EXPECT_EQ(m.heard, c.rings);
                }
            } else {
                EXPECT_EQ(m.heard, runningOn) << "restarted during the snooze";
            }
        }
    }
}

} // namespace
} // namespace clock_crossings
} // namespace quellora::testing
