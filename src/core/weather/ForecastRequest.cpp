/*
 * Builds the address that asks for a forecast at one coordinate. forecastQuery checks the
 * coordinate and lists the parameters; forecastUrl joins them and passes the result to
 * links::webAddress with the host. Nothing is escaped on the way, so a new parameter must already
 * be fit for a query string.
 */
#include "core/weather/ForecastRequest.h"

#include "core/shell/AppLinks.h"

#include <charconv>
#include <cmath>

#ifndef QUELLORA_FORECAST_HOST
// Applies only when the build does not define the host itself.
#define QUELLORA_FORECAST_HOST "api.open-meteo.com"
#endif

namespace quellora {

namespace {

// Two decimals (about a kilometre) with a point: to_chars never reads the
// locale, unlike printf, which writes "48,86" under a German one.
std::string coordinateText(double degrees)
{
    char text[32];
    // Coordinates are range-checked before they get here, so the longest text is "-180.00", seven
    // characters, and the buffer cannot run out.
    const auto written = std::to_chars(text, text + sizeof text, degrees, std::chars_format::fixed, 2);
    return std::string(text, written.ptr);
}

} // namespace

std::string_view forecastHost()
{
    return QUELLORA_FORECAST_HOST;
}

std::optional<ForecastQuery> forecastQuery(double latitude, double longitude)
{
    // The limits themselves pass. NaN needs the finite test, since it compares false with both
    // limits and would slip through.
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::abs(latitude) > 90 || std::abs(longitude) > 180)
        return std::nullopt;
    // ForecastParsing.cpp looks these field names up in the answer, so the two must change
    // together. Without "temperature_2m" under "current", for example, parseForecast returns
    // nothing.
    return ForecastQuery{"/v1/forecast",
        {
            {"latitude", coordinateText(latitude)},
            {"longitude", coordinateText(longitude)},
            {"current", "temperature_2m,weather_code,is_day"},
            {"daily", "weather_code,temperature_2m_max,temperature_2m_min,precipitation_probability_max"},
            {"hourly", "temperature_2m,weather_code,precipitation_probability,is_day"},
            {"forecast_days", "7"},
            {"timezone", "auto"},
        }};
}

std::optional<std::string> forecastUrl(double latitude, double longitude, std::string_view host)
{
    const auto query = forecastQuery(latitude, longitude);
    if (!query)
        return std::nullopt;
    std::string target = query->path;
    // The first parameter follows "?", the later ones "&": "?latitude=48.86&longitude=2.35" and so
    // on.
    char separator = '?';
    for (const auto& [key, value] : query->parameters) {
        target += separator + key + '=' + value;
        separator = '&';
    }
    return links::webAddress(host, target);
}

} // namespace quellora
