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
// week on `day`, or once on a calendar date (a start that a clock change
// moves).
struct LaunchCalendarEntry {
    std::variant<Weekday, std::chrono::year_month_day> day;
    int hour = 0;   // 0-23
    int minute = 0; // 0-59

    bool operator==(const LaunchCalendarEntry&) const = default;
};

// The launch agent's weekday number: Sunday 0, Monday 1, ..., Saturday 6.
int launchWeekdayNumber(Weekday day);

// The weekly times at which the program must be running for these alarms:
// each enabled repeating alarm's own time on each of its days, its gentle-wake
// start on the same day (none when it falls on the day before), and, with an
// overnight lead of at least one hour, the start of the overnight protection
// that many hours before its own time (the day before when it crosses
// midnight). Alarms in list order, each in the order own time, gentle start,
// overnight start; an entry equal to an earlier one is dropped. A one-shot
// alarm gives no entry. The entries are read on the wall clock, so they do not
// depend on the time zone.
std::vector<LaunchCalendarEntry> calendarEntries(const std::vector<Alarm>& alarms,
                                                 std::optional<std::int64_t> overnightLeadHours);

// What the weekly entries of calendarEntries() miss: they read the wall clock
// while the engine counts real time, so where a clock change in the coming
// year after `now` would make one of them start the program late or not at
// all, a dated entry for that start, exact in `calendar`. Empty where the
// clocks never change. The launch agent lists these after the weekly entries.
std::vector<LaunchCalendarEntry> clockChangeEntries(const std::vector<Alarm>& alarms,
                                                    std::optional<std::int64_t> overnightLeadHours, TimePoint now,
                                                    const Calendar& calendar);

} // namespace quellora
