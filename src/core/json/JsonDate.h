#pragma once

#include "core/ports/Clock.h"

#include <optional>
#include <string>
#include <string_view>

namespace quellora::json {

// Dates as the state file writes them: RFC 3339 in UTC, "Z", whole seconds
// ("2025-03-09T06:00:00Z"). A fraction of a second is dropped when writing;
// moments outside the years 0000-9999 are held to that range.
std::string formatDate(TimePoint moment);
// Reads exactly that form: a fraction, an offset or a missing zone fail.
std::optional<TimePoint> parseDate(std::string_view text);

} // namespace quellora::json
