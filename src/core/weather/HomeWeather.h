#pragma once

#include "core/ports/Clock.h"
#include "core/util/Signal.h"

#include <memory>
#include <optional>

namespace quellora {

class LocationAuthorization;
class WeatherPreference;
class WeatherService;
struct WeatherInfo;

// The latest forecast for the screens that show weather while the program is
// open. Screens call refresh() as often as they like; it asks for a forecast
// at most once per half hour, only while the user wants weather and location
// access is granted, and drops the forecast as soon as either stops.
//
// Main thread only. The composition root owns the one instance and hands it
// to the screens.
class HomeWeather {
public:
    // A forecast counts as fresh for this long after the fetch that brought it.
    static constexpr Seconds freshFor{1800};

    HomeWeather(WeatherService& service, const LocationAuthorization& location, const WeatherPreference& preference,
                const Clock& clock);
    HomeWeather(const HomeWeather&) = delete;
    HomeWeather& operator=(const HomeWeather&) = delete;

    // The forecast to show; null when no weather is shown.
    const std::shared_ptr<const WeatherInfo>& info() const { return m_info; }

    // Returns at once; may start one fetch, whose answer arrives later on the
    // main loop.
    void refresh();

    // Told after every change of info(), never when it stays equal.
    Signal<> changed;

private:
    bool wanted() const;
    bool isFresh() const;
    void finishFetch(std::shared_ptr<const WeatherInfo> fetched);
    void setInfo(std::shared_ptr<const WeatherInfo> info);

    WeatherService& m_service;
    const LocationAuthorization& m_location;
    const WeatherPreference& m_preference;
    const Clock& m_clock;

    std::shared_ptr<const WeatherInfo> m_info;
    // When the last successful fetch ended; nothing before the first.
    std::optional<TimePoint> m_fetchedAt;
    bool m_fetching = false;
    // Lets a fetch that ends after the cache is gone find out.
    std::shared_ptr<HomeWeather*> m_self;
};

} // namespace quellora
