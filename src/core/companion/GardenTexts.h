#pragma once

#include <cstdint>
#include <string>

namespace quellora::companion {

// The companion page's counts as sentences: "1 morning in a row", "5 mornings in a row", and for no run at all
// "No streak yet" rather than a zero.
std::string morningsInARow(std::int64_t streak);
// "1 sunrise left", "4 sunrises left".
std::string sunrisesLeft(std::int64_t sunrises);

} // namespace quellora::companion
