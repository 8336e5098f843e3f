#pragma once

#include "core/ports/Clock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Qt programs define `slots` as an empty macro; the rule below keeps its
// name wherever this record is read.
#pragma push_macro("slots")
#undef slots

namespace quellora {

class Calendar;

// One forecast for the computer's location, taken as a whole, and the rules
// that the weather views read from it. An immutable value: the rules are pure
// functions of the record and their arguments. Temperatures are °C throughout.
struct WeatherInfo {
    struct Hour {
        std::int64_t hour = 0; // local hour of the day, 0-23
        double tempC = 0;
        std::int64_t code = 0; // WMO weather interpretation code
        std::int64_t rainChance = 0; // percent
        std::int64_t day = 0; // 0 for the forecast's first date, 1 for the next, ...
        bool isDay = true;

        bool operator==(const Hour&) const = default;
    };

    struct Day {
        std::int64_t day = 0; // position in the daily list: 0 is today
        std::int64_t weekday = 1; // 1 Sunday ... 7 Saturday
        std::int64_t code = 0;
        double highC = 0;
        double lowC = 0;
        std::int64_t rainChance = 0; // the day's highest, percent

        bool operator==(const Day&) const = default;
    };

    // Clothing advice, in the order the chips show it.
    enum class Wear { coat, jacket, light, tshirt, umbrella };

    std::string city; // empty when the location has no known name
    double tempC = 0;
    double highC = 0;
    double lowC = 0;
    std::int64_t code = 0;
    bool isDay = true;
    std::vector<Hour> hours; // in the order of the answer, first date first
    std::vector<Day> days; // today first

    bool operator==(const WeatherInfo&) const = default;

    // The hourly entries of the first date, in list order.
    std::vector<Hour> today() const;

    // The moments of the good-morning card: now, then up to three of 8, 12,
    // 17 and 20 o'clock later today. The now-slot shows the current values.
    std::vector<Hour> slots(std::int64_t nowHour) const;
    // The hourly entry that covers `at`, counting dates from the day of `now`.
    std::optional<Hour> hour(TimePoint at, TimePoint now, const Calendar& calendar) const;
    // Advice for the date of `at`, from its hour to 21 o'clock.
    std::vector<Wear> wear(TimePoint from, TimePoint now, const Calendar& calendar) const;
    // Advice for the rest of today until 21 o'clock; none from 22 o'clock on.
    std::vector<Wear> wear(std::int64_t nowHour) const;
    // Up to `count` hourly entries `step` apart from today's `nowHour`, running
    // on into the following dates; the first carries the current values.
    // Empty when step < 1, count < 1 or today has no such hour.
    std::vector<Hour> ahead(std::int64_t nowHour, std::int64_t count, std::int64_t step) const;

    // A short English text for a weather code ("Clear" for unknown codes).
    static std::string_view summary(std::int64_t code);
    // The symbol image key for a weather code.
    static std::string_view symbol(std::int64_t code, bool night);
    // A whole number and a degree sign ("-3°"); "--°" for a value that is
    // not a finite temperature inside the 64-bit range.
    static std::string degrees(double celsius, bool fahrenheit);
};

// The chip text of a piece of advice, and back; other texts give nothing.
std::string_view wearText(WeatherInfo::Wear wear);
std::optional<WeatherInfo::Wear> wearFromText(std::string_view text);

} // namespace quellora

#pragma pop_macro("slots")
