#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The one request that asks the forecast service for a location's week.
namespace quellora {

// The host of the forecast service, a setting of the build
// (QUELLORA_FORECAST_HOST).
std::string_view forecastHost();

struct ForecastQuery {
    std::string path;
    // In the order they are sent; the values need no escaping.
    std::vector<std::pair<std::string, std::string>> parameters;
};

// The path and parameters for a coordinate in degrees. Coordinates carry two
// decimals and a point whatever the locale ("48.86", "-33.87"). Nothing for a
// coordinate that is not finite or lies off the globe.
std::optional<ForecastQuery> forecastQuery(double latitude, double longitude);
// The whole address, "https://" + host + path + "?" + parameters; nothing when
// the host is not a plain host name or the coordinate is refused.
std::optional<std::string> forecastUrl(double latitude, double longitude, std::string_view host);

} // namespace quellora
