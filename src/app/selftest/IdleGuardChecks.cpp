#include "app/selftest/RuleCheckSteps.h"

#include "core/model/IdleGuardConfig.h"
#include "core/time/Calendar.h"

namespace quellora::app::selftest {

namespace {

// Off, 30 minutes, 09:00 to 18:00 on Mondays.
IdleGuardConfig windowGuard()
{
    IdleGuardConfig guard;
    guard.isEnabled = false;
    guard.thresholdMinutes = 30;
    guard.startHour = 9;
    guard.startMinute = 0;
    guard.endHour = 18;
    guard.endMinute = 0;
    guard.days = {Weekday::monday};
    guard.keepAwakeWhileWatching = true;
    return guard;
}

// Whether the guard watches at that local time of January 2026 (the 5th is a
// Monday); absent when the time cannot be built, which fails either way.
std::optional<bool> activeOn(const IdleGuardConfig& guard, const Calendar& run, int day, int hour, int minute)
{
    return attempt([&]() -> std::optional<bool> {
        const auto moment = run.moment(2026, 1, day, hour, minute);
        if (!moment)
            return std::nullopt;
        return guard.isActive(*moment, run);
    });
}

} // namespace

void idleGuardWindowChecks(const Check& check, const Calendar& run)
{
    const IdleGuardConfig guard = windowGuard();
    IdleGuardConfig overnight = guard;
    overnight.startHour = 22;
    overnight.endHour = 2;
    IdleGuardConfig allDay = guard;
    allDay.endHour = 9;
    IdleGuardConfig dayless = guard;
    dayless.days = {};

    check("guard is active inside the window", activeOn(guard, run, 5, 9, 0) == true);
    check("guard is quiet before the window", activeOn(guard, run, 5, 8, 59) == false);
    check("guard is active up to the last minute", activeOn(guard, run, 5, 17, 59) == true);
    check("window end is exclusive", activeOn(guard, run, 5, 18, 0) == false);
    check("guard is quiet on an unselected day", activeOn(guard, run, 6, 10, 0) == false);
    check("overnight window covers the evening", activeOn(overnight, run, 5, 23, 0) == true);
    check("overnight window covers the small hours of the next day", activeOn(overnight, run, 6, 1, 0) == true);
    check("overnight window stops at its end", activeOn(overnight, run, 6, 3, 0) == false);
    check("overnight window doesn't leak into its own morning", activeOn(overnight, run, 5, 1, 0) == false);
    check("equal start and end means all day", activeOn(allDay, run, 5, 4, 0) == true);
    check("no selected day never fires", activeOn(dayless, run, 5, 12, 0) == false);
}

IdleGuardRoundTrip idleGuardRoundTrip(const Check& check, const DocumentCoding& coding)
{
    IdleGuardConfig stored = windowGuard();
    stored.isEnabled = true;
    stored.thresholdMinutes = 45;
    PersistedState state;
    state.settings.idleGuard = stored;

    IdleGuardRoundTrip roundTrip{state.settings, coding.roundTrip(state)};
    const auto& decoded = roundTrip.decoded;
    check("idle guard round-trips", decoded && decoded->settings.idleGuardConfig().thresholdMinutes == 45);
    check("idle guard round-trips its days",
          decoded && decoded->settings.idleGuardConfig().days == WeekdaySet{Weekday::monday});
    return roundTrip;
}

void idleGuardThresholdChecks(const Check& check)
{
    IdleGuardConfig guard;
    const double threshold = static_cast<double>(guard.thresholdMinutes) * 60.0;
    check("guard rings at the threshold", guard.idleReachesThreshold(threshold));
    check("guard stays quiet below the threshold", !guard.idleReachesThreshold(threshold - 1.0));
    check("a guard that never rang is armed", guard.canRearm(currentTime()));

    const TimePoint t0 = currentTime();
    guard.lastTriggeredAt = t0;
    check("guard won't ring twice inside the gap", !guard.canRearm(t0 + Seconds(60)));
    check("guard re-arms once the gap has passed", guard.canRearm(t0 + Seconds(301)));
    check("guard re-arms even if nobody touched the computer since the ring", guard.canRearm(t0 + Seconds(900)));
    check("cooldown counts down", guard.cooldownSecondsLeft(t0 + Seconds(60)) == 240.0);
}

} // namespace quellora::app::selftest
