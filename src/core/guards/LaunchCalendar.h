#pragma once

#include "core/model/Alarm.h"
#include "core/model/Weekday.h"
#include "core/ports/Clock.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace quellora {

class Calendar;

// A local time of day at which the launch agent starts the program: every
// week on `day`, or once on a calendar date (a one-shot alarm's occurrence).
struct LaunchCalendarEntry {
    std::variant<Weekday, std::chrono::year_month_day> day;
    int hour = 0;   // 0-23
    int minute = 0; // 0-59

    bool operator==(const LaunchCalendarEntry&) const = default;
};

// The times at which the program must be running for these alarms: each
// enabled alarm's own time, its gentle-wake start on the same day, and, with
// an overnight lead of at least one hour, the start of the overnight
// protection that many hours before (the day before when it crosses
// midnight). Repeating alarms give weekly entries; a one-shot alarm gives
// dated entries for its next occurrence after `now` in `calendar`. Alarms in
// list order, each in the order own time, gentle start, overnight start; an
// entry equal to an earlier one is dropped.
std::vector<LaunchCalendarEntry> launchCalendarEntries(const std::vector<Alarm>& alarms,
                                                       std::optional<std::int64_t> overnightLeadHours, TimePoint now,
                                                       const Calendar& calendar);

} // namespace quellora
