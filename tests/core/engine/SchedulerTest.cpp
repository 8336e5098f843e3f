// The scheduler on its own: what a pass finds, and that a pass never misses an
// edit, a clock change or a time-zone change, whatever it skips between the
// moments that matter.
#include "core/engine/AlarmScheduler.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <functional>

namespace quellora::testing {
namespace {

struct SchedulerRig {
    explicit SchedulerRig(TimePoint start = mondayAt(6, 0))
        : time(start)
        , scheduler([this]() -> const std::vector<Alarm>& { return alarms; }, [this] { return revision; }, time, time,
                    [this] { return calendar; })
    {
        scheduler.onFire = [this](const Alarm& alarm, TimePoint occurrence) {
            fired.emplace_back(alarm.id, occurrence);
        };
        scheduler.onGentleWake = [this](const Alarm& alarm) { gentle.push_back(alarm.id); };
        scheduler.onUpcomingChanged = [this](std::optional<TimePoint> date) { upcoming.push_back(date); };
    }

    Alarm& add(int hour, int minute, WeekdaySet days = {})
    {
        Alarm alarm;
        alarm.hour = hour;
        alarm.minute = minute;
        alarm.repeatDays = std::move(days);
        alarms.push_back(alarm);
        ++revision;
        return alarms.back();
    }

    // The alarm to change, as a store changes it: the revision moves on.
    Alarm& edit(std::size_t index = 0)
    {
        ++revision;
        return alarms.at(index);
    }

    VirtualTime time;
    Calendar calendar = Calendar::utc();
    std::vector<Alarm> alarms;
    std::uint64_t revision = 0;
    AlarmScheduler scheduler;
    std::vector<std::pair<Uuid, TimePoint>> fired;
    std::vector<Uuid> gentle;
    std::vector<std::optional<TimePoint>> upcoming;
};

TEST(Scheduler, OtherRepeatDaysOfTheSameCountAreSeenByTheNextTickWithoutARescan)
{
    SchedulerRig rig;
    rig.add(6, 30, {Weekday::wednesday});
    rig.scheduler.start();
    rig.time.advanceTo(mondayAt(6, 10));
    // The editor swaps Wednesday for Monday; nobody asks for a rescan.
    rig.edit().repeatDays = {Weekday::monday};
    rig.time.advanceTo(mondayAt(6, 30, 5));
    ASSERT_EQ(rig.fired.size(), 1u);
    EXPECT_EQ(rig.fired.front().second, mondayAt(6, 30));
    EXPECT_EQ(rig.upcoming.back(), mondayAt(6, 30) + Millis(7LL * 24 * 3600 * 1000));
}

TEST(Scheduler, EveryEditThatBringsAnOccurrenceForwardIsSeenByTheNextTick)
{
    struct Edit {
        const char* what;
        std::function<void(Alarm&)> before;
        std::function<void(Alarm&)> edit;
    };
    const auto toHalfPastSix = [](Alarm& a) { a.hour = 6; a.minute = 30; };
    const Edit edits[] = {
        {"time", [](Alarm&) {}, toHalfPastSix},
        {"switched on", [&](Alarm& a) { toHalfPastSix(a); a.isEnabled = false; }, [](Alarm& a) { a.isEnabled = true; }},
        {"skip cleared", [&](Alarm& a) { toHalfPastSix(a); a.skipNextDate = mondayAt(6, 30); },
         [](Alarm& a) { a.skipNextDate.reset(); }},
        {"trigger mark undone", [&](Alarm& a) { toHalfPastSix(a); a.lastTriggered = mondayAt(6, 30); },
         [](Alarm& a) { a.lastTriggered = mondayAt(6, 30) - Millis(24LL * 3600 * 1000); }},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.what);
        SchedulerRig rig;
        edit.before(rig.add(9, 0, {Weekday::monday}));
        rig.scheduler.start();
        rig.time.advanceTo(mondayAt(6, 10));
        edit.edit(rig.edit());
        rig.time.advanceTo(mondayAt(6, 30, 5));
        EXPECT_EQ(rig.fired.size(), 1u);
    }
}

TEST(Scheduler, WallClockJumpsAreSeenByTheNextTick)
{
    // Forward past an alarm time: it rings at the next tick.
    SchedulerRig forward;
    forward.add(9, 0);
    forward.scheduler.start();
    forward.time.advanceTo(mondayAt(6, 0, 20));
    forward.time.shiftClockTo(mondayAt(9, 0, 1));
    forward.time.advance(Millis(5000));
    ASSERT_EQ(forward.fired.size(), 1u);
    EXPECT_EQ(forward.fired.front().second, mondayAt(9, 0));

    // Back across an alarm time that has not rung yet: an alarm made at 06:50
    // for 06:40 (tomorrow, then) rings at 06:40 after the clock is set back
    // to 06:35.
    SchedulerRig back(mondayAt(6, 50));
    back.scheduler.start();
    back.time.advanceTo(mondayAt(6, 50, 20));
    back.add(6, 40);
    back.time.advance(Millis(5000));
    EXPECT_TRUE(back.fired.empty());
    back.time.shiftClockTo(mondayAt(6, 35));
    back.time.advance(Millis(6 * 60 * 1000));
    ASSERT_EQ(back.fired.size(), 1u);
    EXPECT_EQ(back.fired.front().second, mondayAt(6, 40));
}

TEST(Scheduler, ATimeZoneChangeIsSeenByTheNextTick)
{
    SchedulerRig rig;
    rig.add(8, 0);
    rig.scheduler.start();
    rig.time.advanceTo(mondayAt(6, 0, 20));
    // 08:00 in Berlin (UTC+1 in March) is 07:00 UTC.
    rig.calendar = Calendar::forZone("Europe/Berlin").value();
    rig.time.advanceTo(mondayAt(7, 0, 5));
    ASSERT_EQ(rig.fired.size(), 1u);
    EXPECT_EQ(rig.fired.front().second, mondayAt(7, 0));
}

TEST(Scheduler, AnOccurrenceIsReportedOnceEvenWhenPassesOverlap)
{
    // A pass half a second after the alarm time; the next pass's window
    // reaches a second back, over the occurrence. Not marked triggered (a
    // snooze), it must not be reported twice.
    SchedulerRig rig(mondayAt(6, 59, 55) + Millis(500));
    rig.add(7, 0);
    rig.scheduler.start();
    rig.time.advanceTo(mondayAt(7, 0, 10));
    ASSERT_EQ(rig.fired.size(), 1u);
    rig.scheduler.rescan();
    EXPECT_EQ(rig.fired.size(), 1u);
}

struct LookBackCase {
    int hoursLate;
    bool fires;
};

TEST(Scheduler, FirstPassAfterLaunchRingsForAnAlarmUpToSixHoursLate)
{
    for (const auto c : {LookBackCase{5, true}, LookBackCase{7, false}}) {
        SCOPED_TRACE(c.hoursLate);
        SchedulerRig rig(mondayAt(8 + c.hoursLate, 0));
        rig.add(8, 0, {Weekday::monday});
        rig.scheduler.start();
        EXPECT_EQ(rig.fired.size(), c.fires ? 1u : 0u);
    }
}

TEST(Scheduler, GentleWakeIsReportedOnceInItsLeadAndAnAlarmStoppedInItsLeadIsHandled)
{
    SchedulerRig rig(mondayAt(6, 45));
    Alarm& alarm = rig.add(7, 0);
    alarm.gentleWake = true;
    alarm.gentleWakeLeadMinutes = 10;
    rig.scheduler.start();
    rig.time.advanceTo(mondayAt(6, 59, 59));
    EXPECT_EQ(rig.gentle.size(), 1u);
    rig.time.advanceTo(mondayAt(7, 0, 5));
    EXPECT_EQ(rig.fired.size(), 1u);

    Alarm stopped = alarm;
    stopped.lastTriggered = mondayAt(6, 55);
    EXPECT_TRUE(AlarmScheduler::isHandled(stopped, mondayAt(7, 0)));
    stopped.lastTriggered = mondayAt(6, 49, 58);
    EXPECT_FALSE(AlarmScheduler::isHandled(stopped, mondayAt(7, 0)));
}

TEST(Scheduler, UpcomingIsReportedOnlyWhenItChanges)
{
    SchedulerRig rig;
    rig.scheduler.start();
    rig.time.advance(Millis(60'000));
    EXPECT_TRUE(rig.upcoming.empty());
    rig.add(9, 0);
    rig.scheduler.rescan();
    rig.time.advance(Millis(60'000));
    ASSERT_EQ(rig.upcoming.size(), 1u);
    EXPECT_EQ(rig.upcoming.back(), mondayAt(9, 0));
    rig.alarms.clear();
    ++rig.revision;
    rig.time.advance(Millis(5'000));
    ASSERT_EQ(rig.upcoming.size(), 2u);
    EXPECT_FALSE(rig.upcoming.back());
}

} // namespace
} // namespace quellora::testing

namespace quellora::testing {
namespace {

// A pass comes every 5 s, up to a second after its mark, however long the
// program runs and whichever of its other periodic timers share the wakeup: a
// pass that came late never makes the next one late.
TEST(Scheduler, TheNthPassComesNTimesFiveSecondsAfterTheStartPlusAtMostItsTolerance)
{
    using namespace std::chrono_literals;
    SchedulerRig rig;
    std::vector<TimePoint> passes;
    rig.scheduler.onTick = [&] { passes.push_back(rig.time.now()); };
    // The audio health watch, the Idle Guard's evaluation, the status and the
    // decay refresh, with the tolerances the program gives them.
    Timer health = rig.time.repeating(
        2s, [] {}, 300ms);
    Timer idleGuard = rig.time.repeating(
        10s, [] {}, 2s);
    Timer status = rig.time.repeating(
        30s, [] {}, 2s);
    Timer decay = rig.time.repeating(
        900s, [] {}, 10s);
    const TimePoint start = rig.time.now();
    rig.scheduler.start();
    rig.time.advance(2h + 1s);

    ASSERT_EQ(passes.size(), 1u + 2 * 720) << "the pass at start, then one every 5 s";
    EXPECT_EQ(passes.front(), start);
    for (std::size_t n = 1; n < passes.size(); ++n) {
        const TimePoint mark = start + static_cast<int>(n) * AlarmScheduler::tickInterval;
        ASSERT_GE(passes[n], mark) << "pass " << n;
        ASSERT_LE(passes[n], mark + 1s) << "pass " << n;
    }
}

} // namespace
} // namespace quellora::testing
