#pragma once

#include "core/util/Result.h"

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace quellora {

// A level from 0 (none) to 1 (full): an alarm's volume, the volume floor.
// Every value goes in through the clamp, so a stored 3 can never reach an
// output as 300 %; it reads as the plain number it holds.
class UnitLevel {
public:
    // Not-a-number reads as 0.
    constexpr UnitLevel(double value = 0.0) : m_value(value >= 1.0 ? 1.0 : value >= 0.0 ? value : 0.0) {}

    constexpr double value() const { return m_value; }
    constexpr operator double() const { return m_value; }

private:
    double m_value;
};

// Any number reads, and is held to 0-1 on the way in.
Status decode(const nlohmann::json& value, UnitLevel& out, std::string_view path);

} // namespace quellora
