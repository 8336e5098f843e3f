// A kept snooze across restarts, where the store or the clock got in its way:
// a return the user's edit dropped stays dropped, a clock set back does not
// make it wait longer than its length, and what a hand-edited or damaged
// state file says of kept snoozes costs no more than the entry itself.
#include "support/Alarms.h"
#include "support/Calendars.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "support/SnoozedAlarm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace quellora::testing {
namespace {

using Phase = RingingSession::Phase;

const WeekdaySet keptEveryDay(allWeekdays.begin(), allWeekdays.end());
constexpr const char* droppedLine = "Dovrel: Dropped a kept snooze";
constexpr const char* broughtForwardLine = "Dovrel: Brought a kept snooze's return forward";

// Solves what rings and lets its celebration close, so what waits behind it
// comes up.
void answerKeptRing(EngineHarness& h)
{
    h.solveAll();
    if (h.session() && h.session()->phase() == Phase::celebration)
        h.report(&RingingActions::startDay);
    h.time.runPending();
}

struct KeptRing {
    TimePoint at;
    int count;
    bool operator==(const KeptRing&) const = default;
};

void PrintTo(const KeptRing& ring, std::ostream* os)
{
    *os << ring.at.time_since_epoch().count() << "ms @" << ring.count;
}

// Moves on to `until` a second at a time, answering every ring at once, and
// notes when each ring of `watched` began and with what count.
std::vector<KeptRing> keptRingsOf(EngineHarness& h, const Uuid& watched, TimePoint until)
{
    std::vector<KeptRing> rings;
    for (;;) {
        const auto session = h.session();
        if (session && session->phase() == Phase::ringing) {
            if (session->alarm().id == watched)
                rings.push_back(KeptRing{h.time.now(), session->snoozeCount()});
            answerKeptRing(h);
            continue;
        }
        if (h.time.now() >= until)
            return rings;
        h.advance(1);
    }
}

std::vector<int> keptRingCounts(const std::vector<KeptRing>& rings)
{
    std::vector<int> counts;
    for (const auto& ring : rings)
        counts.push_back(ring.count);
    return counts;
}

PendingSnooze keptSnoozeFor(const Uuid& alarm, TimePoint occurrence, std::int64_t count, TimePoint returnsAt)
{
    return PendingSnooze{.alarmID = alarm, .occurrence = occurrence, .snoozeCount = count, .returnsAt = returnsAt};
}

// --- A return dropped by the user's edit stays dropped ---

TEST(SnoozesKeptAcrossRestarts, AReturnDroppedByAnEditIsNotBroughtBackByARestart)
{
    struct Case {
        const char* what;
        std::function<void(Alarm&)> edit;
        // The program ends while the return still waits behind B, rather than
        // after B's ring dropped it.
        bool restartWhileHeldBack;
        std::vector<int> ringsAfterRestart; // the counts of A's rings up to 07:45
    };
    const Case cases[] = {
        {"switched off", [](Alarm& a) { a.isEnabled = false; }, false, {}},
        {"moved to 07:30", [](Alarm& a) { a.minute = 30; }, false, {0}},
        {"switched off, restarted while held back", [](Alarm& a) { a.isEnabled = false; }, true, {}},
        {"moved to 07:30, restarted while held back", [](Alarm& a) { a.minute = 30; }, true, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Snoozed s(keptEveryDay);
        const Alarm b = s.h.addAlarm(7, 4);
        s.h.advanceTo(mondayAt(7, 5, 40));
        ASSERT_TRUE(s.h.session());
        ASSERT_EQ(s.h.session()->alarm().id, b.id) << "B rings; A's return waits behind it";
        c.edit(*s.h.store.find(s.id));
        s.h.store.scheduleChanges.notify();
        s.h.time.runPending();

        if (!c.restartWhileHeldBack) {
            answerKeptRing(s.h);
            EXPECT_FALSE(s.h.session()) << "the return was for a time A no longer has";
            EXPECT_TRUE(s.h.store.keptSnoozes.empty()) << "dropped, so a restart cannot bring it back";
        }
        // B was answered in the first run, or is answered as it rings again.
        s.h.store.find(b.id)->lastTriggered = mondayAt(7, 4);
        auto after = restart(s.h, mondayAt(7, 20));
        EXPECT_EQ(keptRingCounts(keptRingsOf(*after, s.id, mondayAt(7, 45))), c.ringsAfterRestart);
        EXPECT_TRUE(after->store.keptSnoozes.empty());
    }
}

// A change of zone moves none of the alarm's times: the kept snooze is not
// taken for a moved alarm's.
TEST(SnoozesKeptAcrossRestarts, AKeptSnoozeSurvivesARestartInAnotherZone)
{
    Snoozed s(keptEveryDay);
    s.h.advanceTo(mondayAt(7, 2));
    ASSERT_EQ(s.h.store.keptSnoozes.size(), 1u);
    EXPECT_EQ(s.h.store.keptSnoozes.front().timeZone, s.h.calendar.zoneName());

    auto after = restart(s.h, mondayAt(7, 3), *Calendar::forZone("America/New_York"));
    EXPECT_TRUE(after->controller().isSnoozePending());
    const std::vector<KeptRing> once{{mondayAt(7, 5, 30), 1}};
    EXPECT_EQ(keptRingsOf(*after, s.id, mondayAt(7, 10)), once);
}

// Whatever the running program would ring, a restarted one rings: the snooze
// timer holds the alarm as it was, so a waiting return rings after its alarm
// was switched off or moved, and a kept one does the same. A deleted alarm's
// return rings in neither.
TEST(SnoozesKeptAcrossRestarts, ARestartRingsWhatTheRunningProgramWouldAfterAnEdit)
{
    struct Case {
        const char* what;
        std::function<void(MemoryEngineStore&, const Uuid&)> edit;
        std::vector<KeptRing> rings; // A's up to 07:45
    };
    const std::vector<KeptRing> returnOnly{{mondayAt(7, 5, 30), 1}};
    const Case cases[] = {
        {"switched off", [](MemoryEngineStore& store, const Uuid& id) { store.find(id)->isEnabled = false; },
         returnOnly},
        {"moved to 07:30",
         [](MemoryEngineStore& store, const Uuid& id) { store.find(id)->minute = 30; },
         {{mondayAt(7, 5, 30), 1}, {mondayAt(7, 30), 0}}},
        {"deleted", [](MemoryEngineStore& store, const Uuid&) { store.alarmList.clear(); }, {}},
    };
    for (const auto& c : cases) {
        for (const bool restarts : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (restarts ? ", restarted at 07:03" : ", running on"));
            Snoozed s(keptEveryDay);
            s.h.advanceTo(mondayAt(7, 2));
            c.edit(s.h.store, s.id);
            s.h.store.scheduleChanges.notify();
            s.h.time.runPending();
            auto after = restarts ? restart(s.h, mondayAt(7, 3)) : nullptr;
            EngineHarness& run = after ? *after : s.h;
            EXPECT_EQ(run.controller().isSnoozePending(), !c.rings.empty());
            if (c.rings.empty()) {
                EXPECT_FALSE(run.lidGuard.protecting) << "the deleted alarm's snooze left nothing up";
                EXPECT_FALSE(run.appDelegate.statusItemHidden);
            }
            EXPECT_EQ(keptRingsOf(run, s.id, mondayAt(7, 45)), c.rings);
            EXPECT_TRUE(run.store.keptSnoozes.empty());
        }
    }
}

// The zone a kept snooze keeps is the one its occurrence fell due in, not the
// one of the first snooze: a change of zone between the ring and the tap
// hands no snoozes back.
TEST(SnoozesKeptAcrossRestarts, AZoneChangeBeforeTheFirstSnoozeKeepsTheOccurrence)
{
    struct Case {
        const char* what;
        bool behindB; // A fell due while B (at 06:58) rang, and rang once B was solved
        std::vector<KeptRing> afterRestart;
    };
    const Case cases[] = {
        {"changed while A rang", false, {{mondayAt(7, 5, 30), 1}}},
        {"changed while A waited behind B", true, {{mondayAt(7, 6, 0), 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EngineHarness h(mondayAt(6, 57));
        Alarm& a = h.addAlarm(7, 0);
        const Uuid id = a.id;
        if (c.behindB)
            h.addAlarm(6, 58);
        h.controller().start();
        h.advanceTo(mondayAt(7, 0, 10));
        h.calendar = berlin();
        if (c.behindB) {
            h.advanceTo(mondayAt(7, 0, 20));
            h.solveAll();
            h.report(&RingingActions::startDay);
            h.time.runPending();
            h.advanceTo(mondayAt(7, 0, 30));
        } else {
            h.advanceTo(mondayAt(7, 0, 30));
        }
        ASSERT_TRUE(h.session() && h.session()->alarm().id == id) << "A rings";
        h.advance(c.behindB ? 30 : 0);
        h.report(&RingingActions::snooze);

        auto after = restart(h, mondayAt(7, 3));
        EXPECT_EQ(keptRingsOf(*after, id, mondayAt(7, 20)), c.afterRestart) << "no ring afresh at count 0";
    }
}

// Skipping the next occurrence is no edit of the one that rang: its return,
// held back behind another ring after a change of zone, still rings.
TEST(SnoozesKeptAcrossRestarts, SkippingTomorrowKeepsTodaysHeldBackReturn)
{
    Snoozed s(keptEveryDay);
    const Alarm b = s.h.addAlarm(7, 4);
    s.h.advanceTo(mondayAt(7, 4, 10));
    ASSERT_TRUE(s.h.session() && s.h.session()->alarm().id == b.id);
    s.h.calendar = berlin();
    s.h.advanceTo(mondayAt(7, 5, 40));
    ASSERT_EQ(s.h.session()->alarm().id, b.id) << "A's return waits behind B";
    s.h.controller().skipNext(s.id);
    ASSERT_TRUE(s.h.store.find(s.id)->skipNextDate) << "tomorrow's A is skipped";
    s.h.time.runPending();
    answerKeptRing(s.h);
    ASSERT_TRUE(s.h.session());
    EXPECT_EQ(s.h.session()->alarm().id, s.id);
    EXPECT_EQ(s.h.session()->snoozeCount(), 1);
}

// A kept snooze for an occurrence still to come (a hand edit, or kept under
// a clock since put right) is no snooze: it claims nothing, so today's ring
// is not silenced, and answering marks nothing ahead.
TEST(SnoozesKeptAcrossRestarts, AKeptSnoozeForAnOccurrenceStillToComeIsNoSnooze)
{
    const auto tomorrow = mondayAt(7, 0) + std::chrono::hours(24);
    struct Case {
        const char* what;
        PendingSnooze kept;
    };
    const Case cases[] = {
        {"tomorrow's occurrence", keptSnoozeFor(Uuid{}, tomorrow, 1, mondayAt(7, 3))},
        {"an occurrence a year ahead",
         keptSnoozeFor(Uuid{}, mondayAt(7, 0) + std::chrono::hours(24 * 365), 2, mondayAt(7, 2))},
        {"a ring again for tomorrow",
         [&] {
             auto kept = keptSnoozeFor(Uuid{}, tomorrow, 1, mondayAt(7, 3));
             kept.isRecheck = true;
             return kept;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EngineHarness h(mondayAt(7, 1));
        const Uuid id = h.addAlarm(7, 0).id;
        auto kept = c.kept;
        kept.alarmID = id;
        h.store.keptSnoozes = {kept};
        LogCapture log;
        h.controller().start();
        EXPECT_EQ(log.count(droppedLine), 1u);
        const auto rings = keptRingsOf(h, id, tomorrow + std::chrono::seconds(6));
        EXPECT_EQ(keptRingCounts(rings), (std::vector<int>{0, 0})) << "today's 07:00 at start, then tomorrow's";
        if (rings.size() == 2) {
            EXPECT_GE(rings.back().at, tomorrow);
        }
    }
}

// --- A clock change makes no return wait longer or shorter than it had left ---

TEST(SnoozesKeptAcrossRestarts, AClockChangeDoesNotMakeTheReturnLateOrEarly)
{
    // Snoozed at 07:00:30 for 5 minutes; at 07:02 the clock is set back (or
    // forward) an hour, and the program ends `ranFor` later: the return comes
    // after the 3.5 minutes it had left (within one pass of the scheduler),
    // never an hour late, nor at once.
    struct Case {
        const char* what;
        TimePoint clockTo; // at 07:02
        Millis ranFor;     // after the clock change, before the program ends
        bool restarts;
        TimePoint notBefore;
        TimePoint notAfter;
    };
    const Case cases[] = {
        {"without a restart", mondayAt(6, 2), secs(60), false, mondayAt(6, 5, 30), mondayAt(6, 5, 36)},
        {"restarted a minute later", mondayAt(6, 2), secs(60), true, mondayAt(6, 5, 30), mondayAt(6, 5, 36)},
        // The program never saw the change: the return is at most its length away.
        {"changed while the program was not running", mondayAt(6, 2), Millis(0), true, mondayAt(6, 5, 30),
         mondayAt(6, 7)},
        {"set forward, restarted a minute later", mondayAt(8, 2), secs(60), true, mondayAt(8, 5, 30),
         mondayAt(8, 5, 36)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Snoozed s;
        s.h.advanceTo(mondayAt(7, 2));
        s.h.time.shiftClockTo(c.clockTo);
        s.h.advance(static_cast<double>(c.ranFor.count()) / 1000.0);
        auto* run = &s.h;
        std::unique_ptr<EngineHarness> after;
        if (c.restarts) {
            after = restart(s.h, s.h.time.now());
            run = after.get();
        }
        const auto next = run->controller().nextRing(run->time.now());
        ASSERT_TRUE(next);
        EXPECT_TRUE(next->isSnoozeReturn);
        EXPECT_GE(next->at, c.notBefore);
        EXPECT_LE(next->at, c.notAfter) << "the next ring shown is the return as it will come";
        while (!run->session() && run->time.now() < c.notAfter + secs(60))
            run->advance(1);
        ASSERT_TRUE(run->session());
        EXPECT_GE(run->time.now(), c.notBefore);
        EXPECT_LE(run->time.now(), c.notAfter + secs(1));
        EXPECT_EQ(run->session()->snoozeCount(), 1);
    }
}

// The return rang an hour before its occurrence's time on the clock set back:
// answered or given up, that occurrence is dealt with, and a restart once the
// clock is past it again does not ring it afresh.
TEST(SnoozesKeptAcrossRestarts, AReturnAnsweredUnderAClockSetBackIsNotRungAfreshAfterARestart)
{
    struct Case {
        const char* what;
        bool answered; // else left to ring until it is given up
    };
    const Case cases[] = {{"solved", true}, {"given up", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Snoozed s(keptEveryDay);
        s.h.advanceTo(mondayAt(7, 2));
        s.h.time.shiftClockTo(mondayAt(6, 2));
        s.h.advanceTo(mondayAt(6, 5, 40));
        ASSERT_TRUE(s.h.session());
        ASSERT_EQ(s.h.session()->snoozeCount(), 1);
        if (c.answered)
            answerKeptRing(s.h);
        s.h.advanceTo(mondayAt(7, 10));
        EXPECT_FALSE(s.h.session()) << "the running program rings 07:00 once";
        auto after = restart(s.h, mondayAt(7, 10));
        EXPECT_TRUE(keptRingsOf(*after, s.id, mondayAt(7, 30)).empty());
    }
}

// --- What the file says of kept snoozes is screened entry by entry ---

struct HostileKeptSnoozes {
    const char* what;
    std::function<std::vector<PendingSnooze>(const Uuid& a, const Uuid& b)> kept;
    // A daily at 07:00 and B at 07:20, the program started at 07:01: A's
    // rings up to 07:19, each answered at once.
    std::vector<KeptRing> ringsOfA;
    std::size_t droppedLines;
    std::size_t broughtForwardLines;
};

TEST(SnoozesKeptAcrossRestarts, KeptSnoozesAreReadAsHostileInput)
{
    const auto start = mondayAt(7, 1);
    const auto today = mondayAt(7, 0);
    const auto yesterday = today - std::chrono::hours(24);
    const std::vector<KeptRing> afresh{{start, 0}};
    const HostileKeptSnoozes cases[] = {
        {"ten entries with a count of 0 on the next ten days",
         [&](const Uuid& a, const Uuid&) {
             std::vector<PendingSnooze> kept;
             for (int day = 0; day < 10; ++day)
                 kept.push_back(
                     keptSnoozeFor(a, today + std::chrono::hours(24 * day), 0, today + std::chrono::minutes(day)));
             return kept;
         },
         afresh, 10, 0},
        {"two entries for one occurrence: the higher count stays",
         [&](const Uuid& a, const Uuid&) {
             return std::vector{keptSnoozeFor(a, today, 1, mondayAt(7, 4)), keptSnoozeFor(a, today, 2, mondayAt(7, 3))};
         },
         {{mondayAt(7, 3), 2}},
         1,
         0},
        {"two entries over different occurrences count as duplicates",
         [&](const Uuid& a, const Uuid&) {
             return std::vector{keptSnoozeFor(a, yesterday, 1, yesterday + std::chrono::minutes(5)),
                                keptSnoozeFor(a, today, 2, mondayAt(7, 2)),
                                keptSnoozeFor(a, today + std::chrono::hours(24), 1, mondayAt(7, 3))};
         },
         {{mondayAt(7, 2), 2}},
         2,
         0},
        {"a return a year ahead comes after the snooze length",
         [&](const Uuid& a, const Uuid&) {
             return std::vector{keptSnoozeFor(a, today, 1, today + std::chrono::hours(24 * 365))};
         },
         {{start + std::chrono::minutes(5), 1}},
         0,
         1},
        {"a return in 9999",
         [&](const Uuid& a, const Uuid&) {
             return std::vector{keptSnoozeFor(a, today, 2, *Calendar::utc().moment(9999, 12, 31, 23, 59, 59))};
         },
         {{start + std::chrono::minutes(5), 2}},
         0,
         1},
        {"a snooze kept from yesterday",
         [&](const Uuid& a, const Uuid&) {
             return std::vector{keptSnoozeFor(a, yesterday, 1, yesterday + std::chrono::minutes(5))};
         },
         afresh, 1, 0},
        {"a snooze kept ten years ago",
         [&](const Uuid& a, const Uuid&) {
             const auto then = *Calendar::utc().moment(2015, 3, 3, 7, 0);
             return std::vector{keptSnoozeFor(a, then, 1, then + std::chrono::minutes(5))};
         },
         afresh, 1, 0},
        {"an entry for an alarm that does not exist beside a good one",
         [&](const Uuid& a, const Uuid&) {
             return std::vector{keptSnoozeFor(Uuid::generate(), today, 1, mondayAt(7, 1)),
                                keptSnoozeFor(a, today, 1, mondayAt(7, 3))};
         },
         {{mondayAt(7, 3), 1}},
         1,
         0},
        {"another alarm's bad entry costs only itself",
         [&](const Uuid& a, const Uuid& b) {
             return std::vector{keptSnoozeFor(b, mondayAt(7, 20), -7, mondayAt(7, 1)),
                                keptSnoozeFor(a, today, 2, mondayAt(7, 3))};
         },
         {{mondayAt(7, 3), 2}},
         1,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EngineHarness h(start);
        const Uuid aId = h.addAlarm(7, 0).id;
        const Uuid bId = h.addAlarm(7, 20).id;
        h.store.keptSnoozes = c.kept(aId, bId);
        LogCapture log;
        h.controller().start();
        EXPECT_EQ(log.count(droppedLine), c.droppedLines);
        EXPECT_EQ(log.count(broughtForwardLine), c.broughtForwardLines);
        EXPECT_LE(h.store.keptSnoozes.size(), 1u) << "at most one kept snooze per alarm";
        for (const auto& kept : h.store.keptSnoozes)
            EXPECT_LE(kept.returnsAt, start + std::chrono::minutes(5)) << "no return waits longer than its length";

        EXPECT_EQ(keptRingsOf(h, aId, mondayAt(7, 19)), c.ringsOfA);
        EXPECT_FALSE(h.controller().isSnoozePending()) << "nothing is left waiting, so the program may quit";
        EXPECT_TRUE(h.store.keptSnoozes.empty());
    }
}

TEST(SnoozesKeptAcrossRestarts, ACountAtTheTopOfItsRangeStaysThereWhenSnoozedAgain)
{
    EngineHarness h(mondayAt(7, 3));
    Alarm& alarm = h.addAlarm(7, 0);
    alarm.snoozeLimit = 0; // unlimited
    const Uuid id = alarm.id;
    h.store.keptSnoozes = {keptSnoozeFor(id, mondayAt(7, 0), std::numeric_limits<std::int64_t>::max(), mondayAt(7, 2))};
    h.controller().start();
    ASSERT_TRUE(h.session());
    EXPECT_EQ(h.session()->snoozeCount(), std::numeric_limits<int>::max());

    h.report(&RingingActions::snooze);
    ASSERT_EQ(h.store.keptSnoozes.size(), 1u);
    EXPECT_EQ(h.store.keptSnoozes.front().snoozeCount, std::numeric_limits<int>::max());

    auto after = restart(h, mondayAt(7, 4));
    EXPECT_EQ(keptRingCounts(keptRingsOf(*after, id, mondayAt(7, 20))),
              std::vector<int>{std::numeric_limits<int>::max()})
        << "the kept ring returns, not the occurrence afresh at count 0";
}

} // namespace
} // namespace quellora::testing
