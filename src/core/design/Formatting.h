#pragma once

#include "core/ports/Clock.h"

#include <cstdint>
#include <string>

namespace quellora::Formatting {

// The time left until `to` as a short phrase: "in 2d 3h", "in 3h 5m",
// "in 12m" or "in <1m". Seconds never show and never round up; a moment
// already past reads "in <1m".
std::string countdown(TimePoint to, TimePoint from);

// A fraction (0...1) as a whole percentage, truncated, never rounded up:
// 0.999 is 99. A stored 0.29 is 28.999... in binary, so a hair is added
// before truncating and it shows 29 as typed. Outside 0...1 (an edited state
// file) the nearest end counts; a value that is not a number shows 0.
std::int64_t wholePercent(double fraction);

} // namespace quellora::Formatting
