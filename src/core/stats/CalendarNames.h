#pragma once

#include <array>
#include <string>

namespace quellora::stats {

// The names the history shows for months and weekdays, in the user's
// language. The core has no locale of its own: the screens pass the names
// their locale gives, and the English ones stand in elsewhere.
struct CalendarNames {
    std::array<std::string, 12> months;        // January first
    std::array<std::string, 12> shortMonths;   // January first
    std::array<std::string, 7> weekdayLetters; // Monday first

    static CalendarNames english();
};

} // namespace quellora::stats
