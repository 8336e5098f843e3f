// The texts and symbol keys that the weather views show for a forecast's values.
#include "core/weather/WeatherInfo.h"

#include <array>
#include <cmath>
#include <utility>

namespace quellora {

namespace {

// The grouping that summary and symbol share, so that the text and the picture for a code agree:
// 61 and 80 are both rain in either.
enum class Sky { clear, partlyCloudy, overcast, fog, drizzle, rain, snow, thunderstorm };

// WMO weather interpretation codes as the forecast service reports them;
// codes it does not report read as a clear sky.
Sky skyOf(std::int64_t code)
{
    switch (code) {
    case 1:
    case 2:
        return Sky::partlyCloudy;
    case 3:
        return Sky::overcast;
    case 45:
    case 48:
        return Sky::fog;
    case 51:
    case 53:
    case 55:
    case 56:
    case 57:
        return Sky::drizzle;
    case 61:
    case 63:
    case 65:
    case 66:
    case 67:
    case 80:
    case 81:
    case 82:
        return Sky::rain;
    case 71:
    case 73:
    case 75:
    case 77:
    case 85:
    case 86:
        return Sky::snow;
    case 95:
    case 96:
    case 99:
        return Sky::thunderstorm;
    // Code 0 lands here together with unlisted codes.
    default:
        return Sky::clear;
    }
}

// One table serves both directions, so a text from wearText reads back as the same value. The
// texts must stay distinct, because the first match wins.
constexpr std::array<std::pair<WeatherInfo::Wear, std::string_view>, 5> wearTexts{{
    {WeatherInfo::Wear::coat, "Coat"},
    {WeatherInfo::Wear::jacket, "Jacket"},
    {WeatherInfo::Wear::light, "Light layer"},
    {WeatherInfo::Wear::tshirt, "T-shirt"},
    {WeatherInfo::Wear::umbrella, "Umbrella"},
}};

constexpr std::string_view degreeSign = "\u00B0";

} // namespace

std::string_view WeatherInfo::summary(std::int64_t code)
{
    // Tested before the grouping, which would merge 0 with the unknown codes and lose the
    // difference between "Clear sky" and "Clear".
    if (code == 0)
        return "Clear sky";
    switch (skyOf(code)) {
    case Sky::partlyCloudy:
        return "Partly cloudy";
    case Sky::overcast:
        return "Overcast";
    case Sky::fog:
        return "Foggy";
    case Sky::drizzle:
        return "Drizzle";
    case Sky::rain:
        return "Rain";
    case Sky::snow:
        return "Snow";
    case Sky::thunderstorm:
        return "Thunderstorm";
    case Sky::clear:
        break;
    }
    return "Clear";
}

// Only the partly cloudy and clear groups have separate night symbols; the others ignore the flag.
std::string_view WeatherInfo::symbol(std::int64_t code, bool night)
{
    switch (skyOf(code)) {
    case Sky::partlyCloudy:
        return night ? "cloud.moon.fill" : "cloud.sun.fill";
    case Sky::overcast:
        return "cloud.fill";
    case Sky::fog:
        return "cloud.fog.fill";
    case Sky::drizzle:
        return "cloud.drizzle.fill";
    case Sky::rain:
        return "cloud.rain.fill";
    case Sky::snow:
        return "cloud.snow.fill";
    case Sky::thunderstorm:
        return "cloud.bolt.rain.fill";
    case Sky::clear:
        break;
    }
    return night ? "moon.stars.fill" : "sun.max.fill";
}

std::string WeatherInfo::degrees(double celsius, bool fahrenheit)
{
    // Converting before rounding keeps the fraction: 20.4 °C becomes 68.72 and shows as 69°, where
    // rounding first would give 68°.
    const double shown = fahrenheit ? celsius * 9 / 5 + 32 : celsius;
    const double whole = std::round(shown); // halves away from zero
    // 2^63 is the first double past the range of a 64-bit integer.
    if (!std::isfinite(whole) || whole < -9223372036854775808.0 || whole >= 9223372036854775808.0)
        return "--" + std::string(degreeSign);
    // The cast relies on the range check above, since converting an out-of-range double to an
    // integer is undefined. It also drops the sign of a negative zero, so -0.4 shows as "0°" and
    // not "-0°".
    return std::to_string(static_cast<std::int64_t>(whole)) + std::string(degreeSign);
}

std::string_view wearText(WeatherInfo::Wear wear)
{
    for (const auto& [value, text] : wearTexts)
        if (value == wear)
            return text;
    // Reached only for a value that has no row in the table; the caller then gets an empty view.
    return {};
}

// The comparison is exact, including case: "Coat" gives a value, "coat" gives nothing.
std::optional<WeatherInfo::Wear> wearFromText(std::string_view text)
{
    for (const auto& [value, name] : wearTexts)
        if (name == text)
            return value;
    return std::nullopt;
}

} // namespace quellora
