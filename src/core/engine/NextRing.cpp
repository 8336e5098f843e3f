/*
 * Builds both kinds of next ring with the hour and minute to show already worked out, and picks
 * the earlier one.
 */
#include "core/engine/NextRing.h"

#include "core/model/TimeOfDay.h"

#include <utility>

namespace quellora {

NextRing NextRing::scheduled(Alarm alarm, TimePoint at)
{
    // Read before the move: the initializers run in order, so the alarm has been moved from by the
    // time .hour is filled.
    const auto hour = alarm.hour;
    const auto minute = alarm.minute;
    return NextRing{.alarm = std::move(alarm), .at = at, .isSnoozeReturn = false, .hour = hour, .minute = minute};
}

NextRing NextRing::snoozeReturn(Alarm alarm, TimePoint at, const Calendar& calendar)
{
    const auto local = calendar.components(at);
    return NextRing{
        .alarm = std::move(alarm), .at = at, .isSnoozeReturn = true, .hour = local.hour, .minute = local.minute};
}

std::optional<NextRing> NextRing::earliest(std::optional<NextRing> scheduled, std::optional<NextRing> snoozeReturn)
{
    // Two empty inputs give an empty result.
    if (!scheduled || (snoozeReturn && snoozeReturn->at <= scheduled->at))
        return snoozeReturn;
    return scheduled;
}

std::string NextRing::timeText(bool use24Hour) const
{
    return formatTimeOfDay(hour, minute, use24Hour);
}

} // namespace quellora
