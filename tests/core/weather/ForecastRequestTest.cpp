/*
 * Checks the address a forecast is asked from, both as finished text from forecastUrl and as the
 * path and parameters from forecastQuery. Coordinates are rounded to two decimals and must have a
 * decimal point even when the process runs under a locale with a comma. Both functions give
 * nothing for coordinates that are not finite or lie off the globe, and forecastUrl also refuses a
 * host that is more than a plain name.
 */
#include "core/weather/ForecastRequest.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale>
#include <string>
#include <utility>

using namespace quellora;

namespace {

// What follows the coordinates in each address. The comparison is on the whole text, so the order
// of the parameters matters as well as their values.
const std::string tail = "&current=temperature_2m,weather_code,is_day"
                         "&daily=weather_code,temperature_2m_max,temperature_2m_min,precipitation_probability_max"
                         "&hourly=temperature_2m,weather_code,precipitation_probability,is_day"
                         "&forecast_days=7&timezone=auto";

// A locale whose numbers use a decimal comma, for the C++ streams.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

// Switches the process to a German locale for the C library and the C++
// streams, and back when the test ends. Systems without the German locale
// data keep the C library's locale; the streams always switch.
class GermanLocale {
public:
    GermanLocale() : m_savedGlobal(std::locale())
    {
        // A null name only asks for the current locale. The answer is copied because later
        // setlocale calls may overwrite the text it points to.
        m_savedC = std::setlocale(LC_ALL, nullptr);
        // Systems spell the name differently, so the first one accepted ends the search. A refused
        // name changes nothing and leaves the flag false.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
            if ((m_switchedC = std::setlocale(LC_ALL, name) != nullptr))
                break;
        // The locale takes ownership of the facet and deletes it, so there is no delete here.
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    }
    ~GermanLocale()
    {
        std::setlocale(LC_ALL, m_savedC.c_str());
        std::locale::global(m_savedGlobal);
    }
    bool switchedC() const { return m_switchedC; }

private:
    std::locale m_savedGlobal;
    std::string m_savedC;
    bool m_switchedC = false;
};

} // namespace

TEST(ForecastRequest, AddressCarriesTwoDecimalCoordinates)
{
    EXPECT_EQ(forecastUrl(48.8566, 2.3522, "api.open-meteo.com"),
              "https://api.open-meteo.com/v1/forecast?latitude=48.86&longitude=2.35" + tail);
    EXPECT_EQ(forecastUrl(-33.8688, 151.2093, "forecast.example.org"),
              "https://forecast.example.org/v1/forecast?latitude=-33.87&longitude=151.21" + tail);
    // Rounding keeps the sign: -0.004 becomes -0.00 and not 0.00.
    EXPECT_EQ(forecastUrl(0, -0.004, "api.open-meteo.com"),
              "https://api.open-meteo.com/v1/forecast?latitude=0.00&longitude=-0.00" + tail);
    // The limits themselves, 90 and -180 degrees, are still accepted.
    EXPECT_EQ(forecastUrl(90, -180, "api.open-meteo.com"),
              "https://api.open-meteo.com/v1/forecast?latitude=90.00&longitude=-180.00" + tail);
    // The program's own host has to pass the same check as any other.
    EXPECT_TRUE(forecastUrl(48.8566, 2.3522, forecastHost()).has_value());

    const auto query = forecastQuery(40.4168, -3.7038);
    ASSERT_TRUE(query.has_value());
    EXPECT_EQ(query->path, "/v1/forecast");
    // The two coordinates, which come first, and the five parameters of the tail.
    ASSERT_EQ(query->parameters.size(), 7u);
    EXPECT_EQ(query->parameters[0], (std::pair<std::string, std::string>{"latitude", "40.42"}));
    EXPECT_EQ(query->parameters[1], (std::pair<std::string, std::string>{"longitude", "-3.70"}));
}

TEST(ForecastRequest, CoordinatesIgnoreTheLocale)
{
    const GermanLocale german;
    // Without the German locale data this probe would fail for no fault of the program; the
    // address is then checked against the C++ streams' comma only.
    if (german.switchedC()) {
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.2f", 48.8566);
        EXPECT_STREQ(probe, "48,86"); // the locale is really in effect
    }
    EXPECT_EQ(forecastUrl(48.8566, 2.3522, "api.open-meteo.com"),
              "https://api.open-meteo.com/v1/forecast?latitude=48.86&longitude=2.35" + tail);
}

TEST(ForecastRequest, RefusesWhatNoLocationIs)
{
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    // NaN compares false with everything, so a test for "too large" or "too small" alone would let
    // it through. The finite values lie beyond 90 degrees of latitude or 180 of longitude, some
    // only just.
    const std::pair<double, double> coordinates[] = {{nan, 2},   {48, nan}, {inf, 2},    {48, -inf},
                                                     {90.01, 2}, {-91, 2},  {48, 180.5}, {48, -1e300}};
    for (const auto& [latitude, longitude] : coordinates) {
        EXPECT_FALSE(forecastQuery(latitude, longitude).has_value()) << latitude << ", " << longitude;
        EXPECT_EQ(forecastUrl(latitude, longitude, "api.open-meteo.com"), std::nullopt)
            << latitude << ", " << longitude;
    }
    // Pasted into an address, a slash would start the path early, an @ would turn the text before
    // it into a user name, and a colon would add a port.
    for (const auto* host : {"", "api.open-meteo.com/evil", "user@host", "a host", ".example.org", "host:443"})
        EXPECT_EQ(forecastUrl(48.8566, 2.3522, host), std::nullopt) << host;
}
