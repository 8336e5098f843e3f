#pragma once

#include "core/ports/Clock.h"
#include "core/time/Calendar.h"

#include <string>

namespace quellora::ringing {

// The ring screen's time of day in `calendar`'s zone: "07:05" on the 24-hour
// clock, "7:05" on the 12-hour clock (no AM/PM marker; midnight reads 12:00).
std::string timeString(TimePoint moment, const Calendar& calendar, bool use24Hour);

} // namespace quellora::ringing
