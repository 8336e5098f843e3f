#pragma once

#include "core/model/Alarm.h"

#include <array>

// Named examples of when skipping an alarm counts as being up early. The
// built-in self-test and the unit tests both walk them, so the two can never
// come to disagree on what the rule says.
namespace quellora::earlyWakeExamples {

// Every day at 08:20.
inline Alarm everyDayAtTwentyPastEight()
{
    Alarm alarm;
    alarm.hour = 8;
    alarm.minute = 20;
    alarm.isEnabled = true;
    alarm.repeatDays = WeekdaySet(allWeekdays.begin(), allWeekdays.end());
    return alarm;
}

// A skip at a local time of 1 October 2026.
struct Example {
    const char* name;
    int hour;
    int minute;
    bool countsAsUp;
};

inline constexpr std::array<Example, 3> skips{{
    {"skipping at 7:00 for 8:20 counts as being up", 7, 0, true},
    {"skipping at 5:00 for 8:20 is just a skip", 5, 0, false},
    {"skipping the night before is just a skip", 23, 30, false},
}};

} // namespace quellora::earlyWakeExamples
