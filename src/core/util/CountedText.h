#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quellora {

// A count and its noun agreeing in number: "1 morning", "3 mornings", "0 mornings".
std::string counted(std::int64_t count, std::string_view singular, std::string_view plural);

} // namespace quellora
