#include "core/ringing/ClockText.h"

#include <array>
#include <cstdio>

namespace quellora::ringing {

std::string timeString(TimePoint moment, const Calendar& calendar, bool use24Hour)
{
    const DateComponents local = calendar.components(moment);
    char text[16];
    if (use24Hour) {
        std::snprintf(text, sizeof text, "%02d:%02d", local.hour, local.minute);
    } else {
        const int hour = local.hour % 12 == 0 ? 12 : local.hour % 12;
        std::snprintf(text, sizeof text, "%d:%02d", hour, local.minute);
    }
    return text;
}

std::string longDateString(TimePoint moment, const Calendar& calendar)
{
    static constexpr std::array<const char*, 7> weekdays = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                                            "Thursday", "Friday", "Saturday"};
    static constexpr std::array<const char*, 12> months = {"January", "February", "March", "April",
                                                           "May", "June", "July", "August",
                                                           "September", "October", "November", "December"};
    const DateComponents local = calendar.components(moment);
    return std::string(weekdays[static_cast<std::size_t>((local.weekday + 6) % 7)]) + ", " +
           months[static_cast<std::size_t>((local.month + 11) % 12)] + " " + std::to_string(local.day);
}

} // namespace quellora::ringing
