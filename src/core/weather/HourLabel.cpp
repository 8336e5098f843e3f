/*
 * Formats an hour from 0 to 23 as a cell's text; noon and midnight are handled first because the
 * general branches would print them as "0 PM" and "0 AM".
 */
#include "core/weather/HourLabel.h"

#include <cstdio>

namespace quellora {

std::string hourLabel(std::int64_t hour, bool use24Hour)
{
    char text[32];
    if (use24Hour)
        std::snprintf(text, sizeof text, "%02lld:00", static_cast<long long>(hour));
    else if (hour == 12)
        return "Noon";
    else if (hour == 0)
        return "12 AM";
    else if (hour < 12)
        std::snprintf(text, sizeof text, "%lld AM", static_cast<long long>(hour));
    else
        std::snprintf(text, sizeof text, "%lld PM", static_cast<long long>(hour - 12));
    return text;
}

} // namespace quellora
