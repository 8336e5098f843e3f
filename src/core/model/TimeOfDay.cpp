/*
 * Formats an hour and a minute as text for either clock style.
 */
#include "core/model/TimeOfDay.h"

#include <cstdio>

namespace quellora {

std::string formatTimeOfDay(std::int64_t hour, std::int64_t minute, bool use24Hour)
{
    char buffer[64];
    if (use24Hour) {
        std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", static_cast<long long>(hour),
            static_cast<long long>(minute));
    } else {
        // Hours 0 and 12 both leave remainder 0 and show as 12, while 13 shows as 1.
        const auto shown = hour % 12 == 0 ? 12 : hour % 12;
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld %s", static_cast<long long>(shown),
            static_cast<long long>(minute), hour < 12 ? "AM" : "PM");
    }
    return buffer;
}

} // namespace quellora
