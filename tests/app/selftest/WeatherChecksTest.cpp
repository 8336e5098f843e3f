/*
 * Runs the weather group of the self test in several time zones and on damaged forecasts, and
 * compares its lines with a list of twelve. The zone test changes TZ for the whole process through
 * a scoped object that puts it back. The damage test takes a fresh fixture set for each case,
 * breaks one part of it and names exactly the lines that must fail.
 */
#include "app/selftest/WeatherChecks.h"
#include "app/selftest/SelfTestGroups.h"

#include "CapturedCheckLines.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace quellora::app::selftest {
namespace {

const std::vector<std::string> weatherDescriptions{
    "the forecast reads three days, today's moments stay today's",
    "the next alarm's morning is found in tomorrow's hours, with what to wear",
    "late at night the next hours run on past midnight",
    "the next seven days are read, today first, with their weekday",
    "at night the sky icons turn to the moon",
    "the forecast's hours are read as local hours of today",
    "at 7 the card shows now, 8 AM, noon and 5 PM",
    "in the afternoon it shows now and what is still ahead",
    "late at night only now is left, and the card falls back to one line",
    "a cool day with likely rain says jacket and umbrella",
    "a hot dry day says t-shirt only",
    "a freezing day says coat",
};

// Runs with TZ set to `zone`, then puts the old value back.
class ZoneOverride {
public:
    explicit ZoneOverride(const char* zone)
    {
        // The value is copied into a string because the pointer from getenv may stop being valid
        // once setenv changes the variable.
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", zone, 1);
        // Makes the C library take up the new TZ before any local time is worked out.
        tzset();
    }
    ~ZoneOverride()
    {
        // A variable that wasn't set is removed again, since an empty TZ doesn't mean the same as
        // none.
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_old;
};

TEST(WeatherChecksTest, TwelveLinesInOrderAllPassingWhateverTheComputersZone)
{
    // Kiritimati is 14 hours ahead of UTC and Los Angeles 7 or 8 behind, so for most of the day
    // the two are on different dates.
    for (const char* zone : {"UTC", "Pacific/Kiritimati", "America/Los_Angeles"}) {
        SCOPED_TRACE(zone);
        ZoneOverride zoneOverride(zone);
        checklines::CapturedCheckLines captured;
        weatherChecks(captured.check());
        EXPECT_EQ(captured.descriptions(), weatherDescriptions);
        EXPECT_EQ(captured.failed(), std::vector<std::string>{});
    }
}

TEST(WeatherChecksTest, ABrokenForecastFailsOnlyTheChecksThatReadIt)
{
    struct Case {
        const char* what;
        void (*breakIt)(WeatherFixtures&);
        std::vector<std::string> failed;
    };
    // The first case's date has the right shape but a thirteenth month. The third puts one string
    // where a list of temperatures belongs, and the lines about a hot and a freezing day are still
    // expected to pass. The failed lines stand in the order they are printed.
    const Case cases[] = {
        {"a daily date that is no date",
         [](WeatherFixtures& f) { f.weekOfDays["time"][0] = "2026-13-16"; },
         {"the next seven days are read, today first, with their weekday"}},
        {"hours cut short before 22:00 of the first day",
         [](WeatherFixtures& f) {
             // Keeps entries 0 to 21 of the hourly lists. All five are cut at the same place so
             // that they stay equally long, and the case tests missing hours rather than lists
             // that don't line up.
             for (const char* key : {"time", "temperature_2m", "weather_code", "precipitation_probability", "is_day"})
                 f.threeDaysOfHours[key].erase(f.threeDaysOfHours[key].begin() + 22, f.threeDaysOfHours[key].end());
         },
         {"the forecast reads three days, today's moments stay today's",
          "the next alarm's morning is found in tomorrow's hours, with what to wear",
          "late at night the next hours run on past midnight", "at night the sky icons turn to the moon"}},
        {"temperatures that are not numbers",
         [](WeatherFixtures& f) { f.oneDayOfHours["temperature_2m"] = "warm"; },
         {"the forecast's hours are read as local hours of today", "at 7 the card shows now, 8 AM, noon and 5 PM",
          "in the afternoon it shows now and what is still ahead",
          "late at night only now is left, and the card falls back to one line",
          "a cool day with likely rain says jacket and umbrella"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WeatherFixtures fixtures = standardWeatherFixtures();
        c.breakIt(fixtures);
        checklines::CapturedCheckLines captured;
        weatherChecks(captured.check(), fixtures);
        EXPECT_EQ(captured.descriptions(), weatherDescriptions);
        EXPECT_EQ(captured.failed(), c.failed);
    }
}

} // namespace
} // namespace quellora::app::selftest
