// The scheduler over the real store, told of nothing but the store's revision:
// it skips its passes while the revision stands still, so every way the store
// changes the alarms must move it, or an alarm rings late or not at all.
#include "core/engine/AlarmScheduler.h"
#include "core/store/AppState.h"
#include "support/Alarms.h"
#include "support/EngineHarness.h"
#include "support/InMemoryStateStorage.h"
#include "support/ScreenText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quellora::testing {
namespace {

const WeekdaySet allWeek(allWeekdays.begin(), allWeekdays.end());

const Millis oneDay = std::chrono::hours(24);

// A store with an alarm at 06:30 and one at 09:00, every day, and a scheduler
// over it that has been quiet since 06:00; no signal of the store reaches it.
struct StoreRig {
    StoreRig()
        : time(mondayAt(6, 0))
        , state(
              time, [] { return Calendar::utc(); }, storage)
        , scheduler([this]() -> const std::vector<Alarm>& { return state.alarms(); },
                    [this] { return state.scheduleRevision(); }, time, time, [] { return Calendar::utc(); })
    {
        state.addAlarm(early);
        state.addAlarm(late);
        scheduler.onUpcomingChanged = [this](std::optional<TimePoint> date) { upcoming = date; };
        scheduler.onGentleWake = [this](const Alarm& alarm) { gentle.push_back(alarm.id); };
        scheduler.onFire = [this](const Alarm& alarm, TimePoint) { fired.push_back(alarm.id); };
    }

    Alarm stored(const Alarm& alarm) const { return *state.alarm(alarm.id); }

    VirtualTime time;
    InMemoryStateStorage storage;
    AppState state;
    AlarmScheduler scheduler;
    Alarm early = alarmAt(6, 30, allWeek);
    Alarm late = alarmAt(9, 0, allWeek);
    std::optional<TimePoint> upcoming;
    std::vector<Uuid> gentle;
    std::vector<Uuid> fired;
};

TEST(SchedulerOverStore, EveryChangeOfTheStoresAlarmsIsSeenByTheNextPass)
{
    using Change = std::function<void(StoreRig&)>;
    struct Case {
        const char* what;
        Change before; // before the scheduler starts
        Change change; // at 06:10, in the quiet span
        TimePoint upcoming;
        bool gentleWake;
    };
    const auto edited = [](auto edit) {
        return [edit](StoreRig& rig) {
            auto alarm = rig.stored(rig.early);
            edit(alarm);
            rig.state.updateAlarm(alarm);
        };
    };
    const Change nothing = [](StoreRig&) {};
    const Change earlyOff = [](StoreRig& rig) { rig.state.setEnabled(false, rig.early.id); };
    const Case cases[] = {
        {"added", nothing, [](StoreRig& rig) { rig.state.addAlarm(alarmAt(6, 20, allWeek)); }, mondayAt(6, 20), false},
        {"time edited", nothing, edited([](Alarm& a) { a.minute = 45; }), mondayAt(6, 45), false},
        {"repeat days edited", nothing, edited([](Alarm& a) { a.repeatDays.erase(Weekday::monday); }), mondayAt(9, 0),
         false},
        {"gentle wake switched on", nothing, edited([](Alarm& a) {
             a.gentleWake = true;
             a.gentleWakeLeadMinutes = 30;
         }),
         mondayAt(6, 30), true},
        {"gentle wake lead lengthened", edited([](Alarm& a) {
             a.gentleWake = true;
             a.gentleWakeLeadMinutes = 10;
         }),
         edited([](Alarm& a) { a.gentleWakeLeadMinutes = 25; }), mondayAt(6, 30), true},
        {"deleted", nothing, [](StoreRig& rig) { rig.state.deleteAlarm(rig.early); }, mondayAt(9, 0), false},
        {"switched off", nothing, earlyOff, mondayAt(9, 0), false},
        {"switched on", earlyOff, [](StoreRig& rig) { rig.state.setEnabled(true, rig.early.id); }, mondayAt(6, 30),
         false},
        {"skip cleared", edited([](Alarm& a) { a.skipNextDate = mondayAt(6, 30); }),
         [](StoreRig& rig) { rig.state.clearSkip(rig.early.id); }, mondayAt(6, 30), false},
        {"marked triggered", nothing, [](StoreRig& rig) { rig.state.markTriggered(rig.early.id, mondayAt(6, 30)); },
         mondayAt(9, 0), false},
        {"skipped within two hours (an early wake)", nothing,
         [](StoreRig& rig) { rig.state.skipNextOccurrence(rig.early.id); }, mondayAt(9, 0), false},
        {"skipped", earlyOff, [](StoreRig& rig) { rig.state.skipNextOccurrence(rig.late.id); }, mondayAt(9, 0) + oneDay,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StoreRig rig;
        c.before(rig);
        rig.scheduler.start();
        rig.time.advanceTo(mondayAt(6, 10));
        const auto before = rig.upcoming;
        ASSERT_TRUE(rig.gentle.empty());
        c.change(rig);
        rig.time.advance(AlarmScheduler::tickInterval);
        EXPECT_EQ(rig.upcoming, c.upcoming);
        EXPECT_EQ(rig.gentle.size(), c.gentleWake ? 1u : 0u);
        EXPECT_TRUE(c.gentleWake || before != rig.upcoming) << "the case must change what the scheduler reports";
        EXPECT_TRUE(rig.fired.empty());
    }
}

TEST(SchedulerOverStore, AChangeMadeWhileAPassReportsIsSeenByTheNextPass)
{
    StoreRig rig;
    auto early = rig.stored(rig.early);
    early.gentleWake = true;
    early.gentleWakeLeadMinutes = 20;
    rig.state.updateAlarm(early);
    // The gentle wake's handler gives the 09:00 alarm a gentle wake that has
    // begun already, as a user's edit arriving in the same turn would; what
    // comes next (06:30) stays the same.
    rig.scheduler.onGentleWake = [&rig](const Alarm& alarm) {
        rig.gentle.push_back(alarm.id);
        if (alarm.id != rig.early.id)
            return;
        auto late = rig.stored(rig.late);
        late.gentleWake = true;
        late.gentleWakeLeadMinutes = 180;
        rig.state.updateAlarm(late);
    };
    rig.scheduler.start();
    rig.time.advanceTo(mondayAt(6, 10) + AlarmScheduler::tickInterval);
    EXPECT_EQ(rig.gentle, (std::vector<Uuid>{rig.early.id, rig.late.id}));
}

} // namespace
} // namespace quellora::testing

// --- The first pass after a start ---
// A program started late still rings what fell due in the hours before it
// started, but only what the running program would have rung: never an
// occurrence that fell before its alarm was created, switched on or moved.

namespace quellora::testing {
namespace {

bool ringsAfterStart(EngineHarness& h, const Uuid& id)
{
    return h.session() && h.session()->alarm().id == id && h.session()->phase() == RingingSession::Phase::ringing;
}

struct StartCase {
    const char* name;
    WeekdaySet days;
    // When the 07:00 alarm's schedule was last set; absent: an older file.
    std::optional<TimePoint> setAt;
    bool ringsAtStart;
    bool ringsTomorrow;
};

void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.name;
}

class FirstPassAfterAStart : public ::testing::TestWithParam<StartCase> {};

// The program starts at 10:00, three hours after the alarm's 07:00.
TEST_P(FirstPassAfterAStart, RingsOnlyWhatFellDueSinceTheAlarmWasSet)
{
    const auto& c = GetParam();
    EngineHarness h(mondayAt(10, 0));
    Alarm alarm = alarmAt(7, 0, c.days);
    alarm.scheduleSetAt = c.setAt;
    const Uuid id = alarm.id;
    h.store.alarmList.push_back(alarm);
    ++h.store.revision;
    h.controller().start();
    h.advance(1);

    EXPECT_EQ(ringsAfterStart(h, id), c.ringsAtStart) << "on screen: " << describeScreen(h.session());
    if (ringsAfterStart(h, id)) {
        EXPECT_EQ(h.session()->occurrence(), mondayAt(7, 0));
        h.solveAll();
    }
    h.advanceTo(mondayAt(7, 0) + oneDay - secs(10));
    EXPECT_FALSE(h.session()) << "before tomorrow's 07:00, on screen: " << describeScreen(h.session());
    h.advanceTo(mondayAt(7, 0, 6) + oneDay);
    EXPECT_EQ(ringsAfterStart(h, id), c.ringsTomorrow) << "on screen: " << describeScreen(h.session());
}

INSTANTIATE_TEST_SUITE_P(FirstPass, FirstPassAfterAStart,
                         ::testing::Values(StartCase{"SetTheEveningBefore", allWeek, mondayAt(-2, 0), true, true},
                                           StartCase{"OlderFileWithoutTheMark", allWeek, std::nullopt, true, true},
                                           StartCase{"SetAtItsVeryMoment", allWeek, mondayAt(7, 0), false, true},
                                           StartCase{"SetASecondAfterIt", allWeek, mondayAt(7, 0, 1), false, true},
                                           StartCase{"SetAtNine", allWeek, mondayAt(9, 0), false, true},
                                           // A clock that was years ahead when the alarm was set,
                                           // put right while the program was down: when it was
                                           // really set is not known, and the catch-up rings.
                                           StartCase{"MarkFromAClockYearsAhead", allWeek,
                                                     mondayAt(7, 0) + oneDay * 1500, true, true},
                                           StartCase{"OneShotSetBeforeIt", {}, mondayAt(6, 0), true, false},
                                           StartCase{"OneShotSetAtNineForSeven", {}, mondayAt(9, 0), false, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Two runs over one state file: the first sets the alarm at 09:00, the
// second starts at 10:00 and must not take 07:00 for its.
struct Runs {
    InMemoryStateStorage storage;

    void run(TimePoint at, const std::function<void(AppState&)>& act)
    {
        VirtualTime time(at);
        AppState state(
            time, [] { return Calendar::utc(); }, storage);
        act(state);
    }

    // A started program's scheduler over the file: the occurrences it reports
    // up to `until`.
    std::vector<TimePoint> firesAfterStart(TimePoint startAt, TimePoint until)
    {
        VirtualTime time(startAt);
        AppState state(
            time, [] { return Calendar::utc(); }, storage);
        AlarmScheduler scheduler([&]() -> const std::vector<Alarm>& { return state.alarms(); },
                                 [&] { return state.scheduleRevision(); }, time, time, [] { return Calendar::utc(); });
        std::vector<TimePoint> fired;
        scheduler.onFire = [&](const Alarm& alarm, TimePoint occurrence) {
            fired.push_back(occurrence);
            state.markTriggered(alarm.id, time.now());
        };
        scheduler.start();
        time.advanceTo(until);
        return fired;
    }
};

TEST(FirstPass, ARestartLeavesWhatFellDueBeforeTheUsersChangeThroughTheStateFile)
{
    const Alarm oneShot = alarmAt(7, 0);
    const Alarm daily = alarmAt(7, 0, allWeek);
    const struct {
        const char* what;
        Alarm alarm;
        std::function<void(AppState&, const Alarm&)> sundayEvening;
        std::function<void(AppState&, const Alarm&)> atNine;
        TimePoint firstOccurrence; // the first the started program reports
    } cases[] = {
        {"a one-shot created at 09:00 for 07:00", oneShot, [](AppState&, const Alarm&) {},
         [](AppState& s, const Alarm& a) { s.addAlarm(a); }, mondayAt(7, 0) + oneDay},
        {"a daily alarm switched on at 09:00", daily,
         [](AppState& s, const Alarm& a) {
             s.addAlarm(a);
             s.setEnabled(false, a.id);
         },
         [](AppState& s, const Alarm& a) { s.setEnabled(true, a.id); }, mondayAt(7, 0) + oneDay},
        {"a daily alarm moved at 09:00 from 08:00 to 07:00", daily,
         [](AppState& s, const Alarm& a) {
             Alarm at8 = a;
             at8.hour = 8;
             s.addAlarm(at8);
         },
         [](AppState& s, const Alarm& a) { s.updateAlarm(a); }, mondayAt(7, 0) + oneDay},
        {"a daily alarm renamed at 09:00 still rings late", daily, [](AppState& s, const Alarm& a) { s.addAlarm(a); },
         [](AppState& s, const Alarm& a) {
             Alarm renamed = *s.alarm(a.id);
             renamed.label = "Work";
             s.updateAlarm(renamed);
         },
         mondayAt(7, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Runs runs;
        runs.run(mondayAt(-3, 0), [&](AppState& s) { c.sundayEvening(s, c.alarm); });
        runs.run(mondayAt(9, 0), [&](AppState& s) { c.atNine(s, c.alarm); });
        const auto fired = runs.firesAfterStart(mondayAt(10, 0), mondayAt(7, 0, 10) + oneDay);
        ASSERT_FALSE(fired.empty()) << "the alarm never rang";
        EXPECT_EQ(fired.front(), c.firstOccurrence);
    }
}

} // namespace
} // namespace quellora::testing
