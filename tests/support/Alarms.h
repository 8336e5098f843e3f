#pragma once

#include "core/model/Alarm.h"

#include <utility>

namespace quellora::testing {

// A default alarm at the given time, repeating on the given days (none: once).
inline Alarm alarmAt(int hour, int minute, WeekdaySet days = {})
{
    Alarm alarm;
    alarm.hour = hour;
    alarm.minute = minute;
    alarm.repeatDays = std::move(days);
    return alarm;
}

} // namespace quellora::testing
