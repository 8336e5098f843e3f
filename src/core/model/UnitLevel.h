#pragma once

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

} // namespace quellora
