/*
 * Decides by a single comparison whether an occurrence lies near enough ahead of the clock to be
 * recorded as it stands; beyond that span, the recorded time falls back to now or earlier.
 */
#include "core/engine/ClockReach.h"

#include "core/engine/AlarmScheduler.h"

#include <algorithm>

namespace quellora {

TimePoint ClockReach::furthest(TimePoint now)
{
    return now + AlarmScheduler::lookBack;
}

TimePoint ClockReach::dealtWithAt(TimePoint occurrence, TimePoint now)
{
    return covers(occurrence, now) ? std::max(now, occurrence) : now;
}

TimePoint ClockReach::claimUpTo(TimePoint occurrence, TimePoint now)
{
    return covers(occurrence, now) ? occurrence : now;
}

TimePoint ClockReach::keptOccurrence(const Alarm& alarm, TimePoint occurrence, TimePoint now, const Calendar& calendar)
{
    if (covers(occurrence, now))
        return occurrence;
    // A time of day comes round once in the span looked back.
    const auto last = alarm.nextFireDate(now - AlarmScheduler::lookBack, calendar);
    // An empty result and a fire date after `now` both fall back to `now`.
    return last && *last <= now ? *last : now;
}

} // namespace quellora
