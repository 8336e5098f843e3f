#pragma once

#include "core/util/Result.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace quellora {

// The days of the week in case order, Monday first; comparisons follow that
// order, so a sorted set reads Monday to Sunday. Each day's raw value (its
// JSON form) is the calendar's weekday number, Sunday 1 ... Saturday 7.
enum class Weekday { monday, tuesday, wednesday, thursday, friday, saturday, sunday };

// Sets of days (an alarm's repeat days, the Idle Guard's days) are written as
// JSON arrays of weekday numbers in no particular order.
using WeekdaySet = std::set<Weekday>;

inline constexpr std::array<Weekday, 7> allWeekdays = {Weekday::monday, Weekday::tuesday, Weekday::wednesday,
    Weekday::thursday, Weekday::friday, Weekday::saturday, Weekday::sunday};
// The order in which days are shown: Monday to Sunday.
inline constexpr const std::array<Weekday, 7>& weekdayDisplayOrder = allWeekdays;

// Monday to Friday.
const WeekdaySet& workWeekdays();
// Saturday and Sunday.
const WeekdaySet& weekendDays();

// The calendar's weekday number: Sunday 1, Monday 2, ..., Saturday 7.
int weekdayNumber(Weekday day);
std::optional<Weekday> weekdayFromNumber(std::int64_t number);
// "Mon" ... "Sun".
std::string_view shortLabel(Weekday day);

// "Weekdays", "Weekends", "Every day", or the chosen days' short labels in
// Monday-first order joined by spaces; `whenEmpty` for no day at all.
std::string summarizeDays(const WeekdaySet& days, std::string_view whenEmpty);

nlohmann::json toJson(const WeekdaySet& days);
// Fails for a number outside 1-7 or a value that is not an integer.
Status decode(const nlohmann::json& value, WeekdaySet& out, std::string_view path);

} // namespace quellora
