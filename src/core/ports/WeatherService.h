#pragma once

#include <functional>
#include <memory>

namespace quellora {

struct WeatherInfo;

// The day's forecast for the computer's location.
class WeatherService {
public:
    using Completion = std::function<void(std::shared_ptr<const WeatherInfo>)>;

    virtual ~WeatherService() = default;

    // Fetches asynchronously and calls `done` once on the main loop with the
    // forecast, or with null when there is none (no location, no network, a
    // bad answer). Never calls `done` inside fetch() itself.
    virtual void fetch(Completion done) = 0;
};

} // namespace quellora
