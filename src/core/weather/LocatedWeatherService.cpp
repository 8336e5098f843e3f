/*
 * Chains two asynchronous steps: a position from the location manager, then a forecast for that
 * position. The caller's completion moves from the first callback into the second and gets a
 * shared read-only record, or null when either step yields nothing.
 */
#include "core/weather/LocatedWeatherService.h"

#include "core/ports/ForecastSource.h"
#include "core/weather/LocationManager.h"

#include <memory>
#include <optional>
#include <utility>

namespace quellora {

LocatedWeatherService::LocatedWeatherService(LocationManager& location, ForecastSource& forecasts)
    : m_location(location), m_forecasts(forecasts)
{
}

void LocatedWeatherService::fetch(Completion done)
{
    std::weak_ptr<void> alive = m_lifetime.weak();
    m_location.requestLocation([this, alive, done = std::move(done)](std::optional<Coordinate> position) mutable {
        // The service may be gone by the time the position arrives, so the token is tested before
        // m_forecasts is reached through this.
        if (alive.expired())
            return;
        if (!position) {
            if (done)
                done(nullptr);
            return;
        }
        m_forecasts.fetch(position->latitude, position->longitude, std::string(),
                          [done = std::move(done)](std::optional<WeatherInfo> forecast) {
                              if (!done)
                                  return;
                              done(forecast ? std::make_shared<const WeatherInfo>(std::move(*forecast)) : nullptr);
                          });
    });
}

} // namespace quellora
