#pragma once

#include "core/json/JsonDate.h"
#include "core/time/Calendar.h"

#include <gtest/gtest.h>

#include <string_view>

namespace quellora::testing {

// A calendar of a named zone; the test fails when the zone is unknown.
inline Calendar zone(std::string_view name)
{
    auto calendar = Calendar::forZone(name);
    EXPECT_TRUE(calendar.ok()) << "no tzdata for " << name;
    return calendar.ok() ? *calendar : Calendar::utc();
}

inline Calendar berlin() { return zone("Europe/Berlin"); }
inline Calendar newYork() { return zone("America/New_York"); }

// A UTC moment from "2025-03-09T06:00:00Z".
inline TimePoint utc(std::string_view text)
{
    const auto moment = json::parseDate(text);
    EXPECT_TRUE(moment.has_value()) << "bad date in test: " << text;
    return moment.value_or(TimePoint{});
}

// The moment of a local time in `calendar`.
inline TimePoint local(const Calendar& calendar, int year, int month, int day, int hour = 0, int minute = 0,
    int second = 0)
{
    const auto moment = calendar.moment(year, month, day, hour, minute, second);
    EXPECT_TRUE(moment.has_value());
    return moment.value_or(TimePoint{});
}

} // namespace quellora::testing

namespace quellora {
// Dates print as text in failure messages.
inline void PrintTo(const TimePoint& moment, std::ostream* out)
{
    *out << json::formatDate(moment) << " (+" << (moment.time_since_epoch().count() % 1000) << " ms)";
}
} // namespace quellora
