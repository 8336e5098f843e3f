#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quellora::build {

// The program's version for display (e.g. "1.4"); absent when the build was
// made without one.
std::optional<std::string> shortVersion();

// The build number as configured (e.g. "23"); absent when none was given.
std::optional<std::string> buildNumberText();

// The build number as a whole decimal number: an optional sign, then digits
// only. Anything else (missing, empty, dotted, out of range) is the largest
// integer, so that no downloaded update ever counts as newer than this build.
std::int64_t parseBuildNumber(const std::optional<std::string>& text);

} // namespace quellora::build
