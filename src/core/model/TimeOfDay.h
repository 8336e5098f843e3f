#pragma once

#include <cstdint>
#include <string>

namespace quellora {

// A time of day as the interface shows it: "07:05" on the 24-hour clock,
// "7:05 AM" on the 12-hour clock (midnight is 12:00 AM, noon 12:00 PM).
std::string formatTimeOfDay(std::int64_t hour, std::int64_t minute, bool use24Hour);

} // namespace quellora
