#pragma once

#include "core/weather/WeatherInfo.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading the forecast service's answer into a WeatherInfo. The body comes
// from the network: it is read within fixed bounds, and anything it does not
// hold as expected ends in no forecast or in defaults, never in an error.
//
// A list of numbers or integers counts only when every element is one (a null
// spoils the whole list, which then counts as missing); integers are exact
// whole numbers; numbers must be finite.
namespace quellora {

// A larger body is refused unread; a week's forecast is some 10 KiB.
inline constexpr std::size_t maxForecastBodyBytes = 2 * 1024 * 1024;
// Entries of a list past this many are ignored: sixteen days of hours, the
// longest forecast the service gives.
inline constexpr std::size_t maxForecastEntries = 16 * 24;

// The whole answer. Nothing for a body that is too large or not JSON, a root
// that is not an object, or a "current" block without a current temperature;
// missing daily or hourly blocks leave the lists empty and high and low at the
// current temperature.
std::optional<WeatherInfo> parseForecast(std::string_view body, std::string city);

// The "hourly" block; empty when it is not an object or its times or
// temperatures are unreadable. Dates are numbered by first appearance.
std::vector<WeatherInfo::Hour> parseHourlyForecast(const nlohmann::json& block);
// The "daily" block; empty when it is not an object or its dates or
// temperature lists are unreadable. An entry keeps its index as its `day`.
std::vector<WeatherInfo::Day> parseDailyForecast(const nlohmann::json& block);

} // namespace quellora
