#pragma once

#include "core/ports/TimerService.h"
#include "core/ports/WeatherService.h"

namespace quellora {

class ForecastSource;
class LocationManager;

// The forecast for wherever the computer is now: one position, then one
// request to the forecast service, repeated in full on every fetch (caching
// is the callers' business). No lookup turns a position into a place name
// without sending it to yet another service, so the city stays empty and the
// screens leave its line out.
class LocatedWeatherService final : public WeatherService {
public:
    LocatedWeatherService(LocationManager& location, ForecastSource& forecasts);

    void fetch(Completion done) override;

private:
    LocationManager& m_location;
    ForecastSource& m_forecasts;
    Lifetime m_lifetime;
};

} // namespace quellora
