#pragma once

#include "core/ports/WeatherService.h"
#include "core/weather/LocatedWeatherService.h"
#include "core/weather/LocationManager.h"
#include "platform/weather/ForecastClient.h"
#include "platform/weather/GeoPositioningSource.h"

#include <QGuiApplication>
#include <QSettings>

namespace quellora::app {

// The forecast for the computer's own location: GeoClue's position, then the
// forecast service over HTTPS. Its location side also tells the home weather
// cache whether access is granted, and serves the onboarding's one request.
class DeviceWeather final : public WeatherService {
public:
    explicit DeviceWeather(TimerService& timers) : m_location(m_positions, timers) {}

    void fetch(Completion done) override { m_service.fetch(std::move(done)); }

    const LocationAuthorization& authorization() const { return m_positions; }
    LocationManager& location() { return m_location; }

private:
    // The remembered location grant sits with the program's other settings.
    QSettings m_memory{QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Dovrel"),
                       QStringLiteral("Quellora")};
    platform::GeoPositioningSource m_positions{QGuiApplication::desktopFileName(), m_memory};
    LocationManager m_location;
    platform::ForecastClient m_forecasts;
    LocatedWeatherService m_service{m_location, m_forecasts};
};

} // namespace quellora::app
