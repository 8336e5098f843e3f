#pragma once

#include <cstdint>
#include <string>

namespace quellora {

// The label of a forecast hour cell: "07:00" on the 24-hour clock; "7 AM",
// "Noon", "12 AM", "5 PM" on the 12-hour clock.
std::string hourLabel(std::int64_t hour, bool use24Hour);

} // namespace quellora
