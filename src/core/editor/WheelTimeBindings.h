#pragma once

#include "core/editor/WheelColumnModel.h"

#include <cstdint>
#include <string>

namespace quellora::editor {

// How the time picker's wheels map an hour (0-23) and a minute (0-59) to
// their rows and back. Reads clamp a stored value that is out of range; every
// write stores a value in range.
namespace timeWheels {

int hour24Row(std::int64_t hour);
std::int64_t hourFrom24Row(int row);
int minuteRow(std::int64_t minute);
std::int64_t minuteFromRow(int row);
// Row 0 shows "1", row 11 "12".
int hour12Row(std::int64_t hour);
// The hour keeps the half of the day of `hour`.
std::int64_t hourFrom12Row(int row, std::int64_t hour);
// 0 AM, 1 PM.
int periodRow(std::int64_t hour);
std::int64_t hourFromPeriodRow(int row, std::int64_t hour);

enum class Wheel { hour24, hour12, minute, period };
WheelColumnModel::Spec spec(Wheel wheel);
std::string label(Wheel wheel, std::int64_t valueRow);
double width(Wheel wheel);

} // namespace timeWheels

} // namespace quellora::editor
