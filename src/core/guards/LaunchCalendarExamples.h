#pragma once

#include "core/guards/LaunchCalendar.h"
#include "core/model/Alarm.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// Named examples of the launch calendar an alarm asks for. The built-in
// self-test and the unit tests both walk them, so the two can never come to
// disagree on what the rule says.
namespace quellora::launchCalendarExamples {

// Mondays and Wednesdays at 07:00 with a gentle start 5 minutes ahead.
inline Alarm weeklyWithGentleStart()
{
    Alarm alarm;
    alarm.hour = 7;
    alarm.minute = 0;
    alarm.repeatDays = {Weekday::monday, Weekday::wednesday};
    alarm.gentleWake = true;
    alarm.gentleWakeLeadMinutes = 5;
    return alarm;
}

// Once, at 08:00, without a gentle start.
inline Alarm oneShot()
{
    Alarm alarm;
    alarm.hour = 8;
    alarm.minute = 0;
    alarm.gentleWake = false;
    return alarm;
}

struct Example {
    const char* name;
    Alarm (*alarm)();
    std::optional<std::int64_t> overnightLeadHours;
    std::vector<LaunchCalendarEntry> entries;
};

// The own times on each day, then the gentle starts, then the overnight
// launches, which fall on the day before where the lead crosses midnight.
inline const Example weekly{
    "the weekly alarm: its own time and its gentle start on each day",
    weeklyWithGentleStart,
    std::nullopt,
    {{Weekday::monday, 7, 0}, {Weekday::wednesday, 7, 0}, {Weekday::monday, 6, 55}, {Weekday::wednesday, 6, 55}}};
inline const Example overnight{"the weekly alarm with a 12-hour overnight lead: one more launch the evening before",
                               weeklyWithGentleStart,
                               12,
                               {{Weekday::monday, 7, 0},
                                {Weekday::wednesday, 7, 0},
                                {Weekday::monday, 6, 55},
                                {Weekday::wednesday, 6, 55},
                                {Weekday::sunday, 19, 0},
                                {Weekday::tuesday, 19, 0}}};
inline const Example once{"a one-shot alarm asks for no launch", oneShot, std::nullopt, {}};

inline const std::array<const Example*, 3> examples{&weekly, &overnight, &once};

} // namespace quellora::launchCalendarExamples
