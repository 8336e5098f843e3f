/*
 * Turns a moment into local hour and minute through the calendar, then prints them for the chosen
 * clock.
 */
#include "core/ringing/ClockText.h"

#include <cstdio>

namespace quellora::ringing {

std::string timeString(TimePoint moment, const Calendar& calendar, bool use24Hour)
{
    const DateComponents local = calendar.components(moment);
    char text[16];
    if (use24Hour) {
        std::snprintf(text, sizeof text, "%02d:%02d", local.hour, local.minute);
    } else {
        // Hours 0 and 12 both leave remainder 0 and read 12; 13 reads 1.
        const int hour = local.hour % 12 == 0 ? 12 : local.hour % 12;
        std::snprintf(text, sizeof text, "%d:%02d", hour, local.minute);
    }
    return text;
}

} // namespace quellora::ringing
