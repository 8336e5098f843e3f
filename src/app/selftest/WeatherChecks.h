#pragma once

#include "core/selftest/SelfTestReport.h"

#include <nlohmann/json.hpp>

namespace quellora::app::selftest {

// The forecast service's blocks the weather checks read, shaped like its
// answer: three days of hours with day flags, one day of hours without them,
// and a week of days.
struct WeatherFixtures {
    nlohmann::json threeDaysOfHours;
    nlohmann::json oneDayOfHours;
    nlohmann::json weekOfDays;
};

WeatherFixtures standardWeatherFixtures();

// The weather checks on the given blocks; the group's own entry point passes
// the standard ones.
void weatherChecks(const quellora::selftest::Check& check, const WeatherFixtures& fixtures);

} // namespace quellora::app::selftest
