#pragma once

#include "core/ports/Clock.h"

#include <optional>
#include <string>

namespace quellora::ringing {

// The line under "Still awake?": "No answer in 5 minutes, and it rings
// again." while the check has its full time (absent: the full time). A check
// that comes back from behind a ring says what it has left, in whole minutes
// rounded down, so it never promises more time than there is.
std::string awakeCheckMessage(std::optional<Millis> answerWindow);

} // namespace quellora::ringing
