// The scheduler over the real store, told of nothing but the store's revision:
// it skips its passes while the revision stands still, so every way the store
// changes the alarms must move it, or an alarm rings late or not at all.
#include "core/engine/AlarmScheduler.h"
#include "core/store/AppState.h"
#include "support/Alarms.h"
#include "support/EngineHarness.h"
#include "support/InMemoryStateStorage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace quellora::testing {
namespace {

const WeekdaySet everyDay(allWeekdays.begin(), allWeekdays.end());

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
    Alarm early = alarmAt(6, 30, everyDay);
    Alarm late = alarmAt(9, 0, everyDay);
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
        {"added", nothing, [](StoreRig& rig) { rig.state.addAlarm(alarmAt(6, 20, everyDay)); }, mondayAt(6, 20), false},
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
