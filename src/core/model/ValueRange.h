#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

namespace quellora {

// The values that the program's own controls offer for a number of a record.
// Numbers read from the state file are brought into their range: minutes and
// hours end up as milliseconds, and an edited file may hold any 64-bit value.
struct ValueRange {
    std::int64_t lowest;
    std::int64_t highest;

    constexpr std::int64_t clamp(std::int64_t value) const { return std::clamp(value, lowest, highest); }
    constexpr void clampIn(std::int64_t& value) const { value = clamp(value); }
    constexpr void clampIn(std::optional<std::int64_t>& value) const
    {
        if (value)
            *value = clamp(*value);
    }
};

} // namespace quellora
