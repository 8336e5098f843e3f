#pragma once

#include "core/ports/Clock.h"

#include <string>

namespace quellora::Formatting {

// The time left until `to` as a short phrase: "in 2d 3h", "in 3h 5m",
// "in 12m" or "in <1m". Seconds never show and never round up; a moment
// already past reads "in <1m".
std::string countdown(TimePoint to, TimePoint from);

} // namespace quellora::Formatting
