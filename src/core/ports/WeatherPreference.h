#pragma once

namespace quellora {

// Whether the user wants weather shown, read on the main thread each time it
// matters, so a change of the setting takes effect on the next read.
class WeatherPreference {
public:
    virtual ~WeatherPreference() = default;

    virtual bool showWeather() const = 0;
};

} // namespace quellora
