#pragma once

#include "core/weather/WeatherInfo.h"

#include <functional>
#include <optional>
#include <string>

namespace quellora {

// The forecast service, asked for one coordinate's week.
class ForecastSource {
public:
    using Done = std::function<void(std::optional<WeatherInfo>)>;

    virtual ~ForecastSource() = default;

    // Calls `done` once, later on the main loop, with the forecast carrying
    // `city`, or with nothing when there is none.
    virtual void fetch(double latitude, double longitude, std::string city, Done done) = 0;
};

} // namespace quellora
