/*
 * Turns stored hours and minutes into wheel rows and back, clamping so that an hour, minute or row
 * out of range still lands on a real one. The 12-hour clock is spread over an hour wheel and a
 * period wheel, so each of their inverse functions also takes the current hour to keep the part
 * its own wheel does not set.
 */
#include "core/editor/WheelTimeBindings.h"

#include <algorithm>
#include <cstdio>

namespace quellora::editor::timeWheels {

namespace {

std::int64_t clampHour(std::int64_t hour) { return std::clamp<std::int64_t>(hour, 0, 23); }

std::string twoDigits(std::int64_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", static_cast<int>(value));
    return text;
}

// A number outside the range gives no row. With (1, 12, -1), 12 gives row 11 and 0 gives nothing.
std::function<std::optional<int>(int)> digitsIn(int lowest, int highest, int shift)
{
    return [=](int number) -> std::optional<int> {
        if (number < lowest || number > highest)
            return std::nullopt;
        return number + shift;
    };
}

} // namespace

int hour24Row(std::int64_t hour) { return static_cast<int>(clampHour(hour)); }
std::int64_t hourFrom24Row(int row) { return clampHour(row); }
int minuteRow(std::int64_t minute) { return static_cast<int>(std::clamp<std::int64_t>(minute, 0, 59)); }
std::int64_t minuteFromRow(int row) { return std::clamp(row, 0, 59); }

// Rotates the clock so that 1 comes first and 12 last: hour 13 gives 24 % 12 = row 0, hour 0 gives
// row 11.
int hour12Row(std::int64_t hour) { return static_cast<int>((clampHour(hour) + 11) % 12); }

std::int64_t hourFrom12Row(int row, std::int64_t hour)
{
    // Row 11 shows 12, which is hour 0 of its half: with hour 15 it becomes 12, with hour 9 it
    // becomes 0.
    const std::int64_t twelveHour = row >= 11 ? 0 : std::max(row, 0) + 1;
    return clampHour(hour) >= 12 ? twelveHour + 12 : twelveHour;
}

int periodRow(std::int64_t hour) { return hour > 11 ? 1 : 0; }

std::int64_t hourFromPeriodRow(int row, std::int64_t hour)
{
    const std::int64_t base = clampHour(hour) % 12;
    return row == 1 ? base + 12 : base;
}

WheelColumnModel::Spec spec(Wheel wheel)
{
    switch (wheel) {
    case Wheel::hour24: return {24, true, 50, 5, digitsIn(0, 23, 0)};
    case Wheel::hour12: return {12, true, 50, 5, digitsIn(1, 12, -1)};
    case Wheel::minute: return {60, true, 50, 5, digitsIn(0, 59, 0)};
    case Wheel::period: return {2, false, 50, 5, [](int) -> std::optional<int> { return std::nullopt; }};
    }
    return {};
}

std::string label(Wheel wheel, std::int64_t valueRow)
{
    switch (wheel) {
    case Wheel::hour24:
    case Wheel::minute: return twoDigits(valueRow);
    case Wheel::hour12: return std::to_string(valueRow + 1);
    case Wheel::period: return valueRow == 0 ? "AM" : "PM";
    }
    return {};
}

double width(Wheel wheel) { return wheel == Wheel::period ? 74 : 88; }

} // namespace quellora::editor::timeWheels
