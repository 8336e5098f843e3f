#pragma once

#include <array>
#include <string>

namespace quellora::stats {

// The month names the history shows, in the user's language (the weekday
// letters above its grids are fixed). The core has no locale of its own: the screens pass the names
// their locale gives, and the English ones stand in elsewhere.
struct CalendarNames {
    std::array<std::string, 12> months;        // January first
    std::array<std::string, 12> shortMonths;   // January first

    static CalendarNames english();
};

} // namespace quellora::stats
