/*
 * Checks when alarms fire next, how the garden counts wakes, and whether both survive being saved.
 * The garden built by gardenChecks is meant to be passed on to persistenceChecks, which expects
 * its longest streak to be 2, so the two belong together in that order. A call that yields no
 * value becomes a failed check.
 */
#include "app/selftest/RuleCheckSteps.h"

#include "core/model/Alarm.h"
#include "core/time/Calendar.h"

namespace quellora::app::selftest {

namespace {

// With no repeat days given, the alarm is a one-shot.
Alarm alarmAt(std::int64_t hour, std::int64_t minute, WeekdaySet repeatDays = {})
{
    Alarm alarm;
    alarm.hour = hour;
    alarm.minute = minute;
    alarm.repeatDays = std::move(repeatDays);
    return alarm;
}

std::optional<TimePoint> nextFire(const Alarm& alarm)
{
    return attempt([&] { return alarm.nextFireDate(currentTime(), Calendar::current()); });
}

} // namespace

void nextOccurrenceChecks(const Check& check, const Calendar& run)
{
    if (const auto next = nextFire(alarmAt(9, 30))) {
        // The clock is read again here, after the date was computed, so the date must lie ahead of
        // this slightly later moment.
        check("one-shot fires in the future", *next > currentTime());
        const auto local = run.components(*next);
        check("one-shot keeps requested time", local.hour == 9 && local.minute == 30);
    } else {
        check("one-shot produced a date", false);
    }

    if (const auto next = nextFire(alarmAt(6, 0, {Weekday::monday})))
        check("monday alarm lands on Monday", run.weekday(*next) == weekdayNumber(Weekday::monday));
    else
        check("monday alarm produced a date", false);
}

Garden gardenChecks(const Check& check, const Calendar& run)
{
    const TimePoint d0 = run.startOfDay(currentTime());
    // A day that cannot be reached stays on d0, which fails the checks that need it.
    const TimePoint d1 = run.addingDays(d0, 1).value_or(d0);
    const TimePoint d3 = run.addingDays(d0, 3).value_or(d0);

    Garden streak;
    // Changes the garden it is given, so the streak checks build on each other and must keep their
    // order.
    const auto wakeAt = [](Garden& garden, std::int64_t extraClicks, TimePoint now) {
        return ran([&] { garden.recordWake(extraClicks, Calendar::current(), now); });
    };
    check("first wake → streak 1", wakeAt(streak, 0, d0) && streak.currentStreak == 1);
    check("consecutive day → streak 2", wakeAt(streak, 0, d1) && streak.currentStreak == 2);
    // With d0 a Monday, the wakes fall on Monday, Tuesday and Thursday; the missed Wednesday
    // starts the count again at 1.
    check("skipped day → streak resets to 1", wakeAt(streak, 0, d3) && streak.currentStreak == 1);
    check("longest streak remembered", streak.longestStreak == 2);
    check("growth accumulated", streak.growthPoints > 0);

    Garden clicks;
    // A fresh garden, so growth from the earlier wakes cannot stand in for the bonus.
    check("click bonus adds growth", wakeAt(clicks, 50, d0) && clicks.growthPoints >= 50);
    return streak;
}

DocumentCoding persistenceChecks(const Check& check, const Garden& streakGarden)
{
    const DocumentCoding coding;
    PersistedState saved;
    Alarm alarm = alarmAt(7, 15);
    alarm.label = "Test";
    saved.alarms = {alarm};
    saved.garden = streakGarden;

    // One encoding and one decoding serve both checks.
    const auto decoded = coding.roundTrip(saved);
    check("persistence round-trips alarms",
          decoded && !decoded->alarms.empty() && decoded->alarms.front().label == "Test");
    check("persistence round-trips garden", decoded && decoded->garden.longestStreak == 2);
    return coding;
}

} // namespace quellora::app::selftest
