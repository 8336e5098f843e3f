#pragma once

#include "core/model/Alarm.h"
#include "core/ports/Clock.h"
#include "core/time/Calendar.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quellora {

// The ring that comes next, as every screen names it (the home screen's dock
// and panels, the tray): while a snoozed ring waits, its return when that
// comes first, else the first scheduled alarm. The ring that was just
// snoozed is never named for its following day.
struct NextRing {
    Alarm alarm;
    TimePoint at{};
    bool isSnoozeReturn = false;
    // The time of day it rings on the user's clock: the alarm's own time, or
    // the moment a snooze returns.
    std::int64_t hour = 0;
    std::int64_t minute = 0;

    static NextRing scheduled(Alarm alarm, TimePoint at);
    static NextRing snoozeReturn(Alarm alarm, TimePoint at, const Calendar& calendar);
    // The earlier of the two; a snooze returning at the same moment goes first.
    static std::optional<NextRing> earliest(std::optional<NextRing> scheduled, std::optional<NextRing> snoozeReturn);

    // "07:05", or "7:05 AM" on the 12-hour clock.
    std::string timeText(bool use24Hour) const;
};

} // namespace quellora
