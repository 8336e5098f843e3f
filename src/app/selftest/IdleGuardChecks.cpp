/*
 * Checks the Idle Guard in three steps that are called separately: whether it watches at example
 * times, whether its settings survive encoding and decoding, and when it rings and may ring again.
 * The round trip also hands its stored and decoded settings back to the caller for later checks.
 */
#include "app/selftest/RuleCheckSteps.h"

#include "core/model/IdleGuardConfig.h"
#include "core/model/IdleGuardExamples.h"
#include "core/time/Calendar.h"

namespace quellora::app::selftest {

namespace {

using idleGuardExamples::mondayGuard;

// Whether the example's guard watches at its local time; absent when the time
// cannot be built, which fails either way.
std::optional<bool> watches(const idleGuardExamples::Example& example, const Calendar& run)
{
    return attempt([&]() -> std::optional<bool> {
        const auto moment = run.moment(2026, 1, example.day, example.hour, example.minute);
        if (!moment)
            return std::nullopt;
        return idleGuardExamples::guardWith(example.window).isActive(*moment, run);
    });
}

} // namespace

void idleGuardWindowChecks(const Check& check, const Calendar& run)
{
    for (const auto& example : idleGuardExamples::examples)
        check(example.name, watches(example, run) == example.watches);
}

IdleGuardRoundTrip idleGuardRoundTrip(const Check& check, const DocumentCoding& coding)
{
    IdleGuardConfig stored = mondayGuard();
    stored.isEnabled = true;
    stored.thresholdMinutes = 45;
    PersistedState state;
    state.settings.idleGuard = stored;

    IdleGuardRoundTrip roundTrip{state.settings, coding.roundTrip(state)};
    const auto& decoded = roundTrip.decoded;
    // Testing decoded first keeps a failed round trip from being dereferenced; both checks then
    // fail.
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
    // Has to come before lastTriggeredAt is set below, since it tests a guard with no ring
    // recorded.
    check("a guard that never rang is armed", guard.canRearm(currentTime()));

    // One reading of the clock serves as the ring time, so each example is an exact offset from
    // it.
    const TimePoint t0 = currentTime();
    guard.lastTriggeredAt = t0;
    for (const auto& example : idleGuardExamples::rearms)
        check(example.name, guard.canRearm(t0 + example.afterRing) == example.rearms);
    // 240 seconds left after 60 means a cooldown of 300 seconds in all.
    check("cooldown counts down", guard.cooldownSecondsLeft(t0 + Seconds(60)) == 240.0);
}

} // namespace quellora::app::selftest
