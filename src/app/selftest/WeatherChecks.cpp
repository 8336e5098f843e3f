/*
 * Feeds made-up forecast data through the parsers and tests the hours, icons and clothing advice
 * that come out. The fixtures supply three days of hours, one day of hours and a week of days, and
 * the group works at a fixed moment in a fixed zone. Two weather records are filled from the
 * hourly data and then reused, so the later checks depend on the parsing done before them. If the
 * fixed moments cannot be made, each check is reported as failed.
 */
#include "app/selftest/WeatherChecks.h"

#include "app/selftest/GuardedOutcome.h"
#include "app/selftest/SelfTestGroups.h"
#include "core/time/Calendar.h"
#include "core/weather/ForecastParsing.h"
#include "core/weather/WearExamples.h"
#include "core/weather/WeatherInfo.h"
#include "ui/weather/WeatherInfoQt.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quellora::app::selftest {

namespace {

using Hour = WeatherInfo::Hour;
using Wear = WeatherInfo::Wear;

// The checks below pick their text by index, so this order must match theirs. The last two names
// are also read straight from their examples in the final loop, and they stand here so that the
// early failure path reports them too.
constexpr std::array descriptions{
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
    wearExamples::hotAndDry.name,
    wearExamples::freezing.name,
};

// Both numbers are padded to two digits, so day 16 and hour 5 give 2026-10-16T05:00.
std::string hourText(int day, int hour)
{
    char text[32];
    std::snprintf(text, sizeof text, "2026-10-%02dT%02d:00", day, hour);
    return text;
}

std::vector<std::int64_t> hourNumbers(const std::vector<Hour>& hours)
{
    std::vector<std::int64_t> numbers;
    for (const auto& hour : hours)
        numbers.push_back(hour.hour);
    return numbers;
}

// Info B with every hour of its day alike.
WeatherInfo withUniformDay(WeatherInfo info, double tempC, std::int64_t code, std::int64_t rainChance)
{
    // The record was passed by value, so clearing its hours leaves the caller's own hours alone.
    info.hours.clear();
    for (std::int64_t hour = 0; hour < 24; ++hour)
        info.hours.push_back(Hour{hour, tempC, code, rainChance, 0, true});
    return info;
}

struct Moments {
    Calendar calendar;
    TimePoint now;
    TimePoint alarm;
};

// The group's own calendar and moments, so that the results do not depend on
// this computer's zone or date.
std::optional<Moments> fixedMoments()
{
    // The result is empty when the zone cannot be loaded, for example on a system without time
    // zone data.
    auto paris = Calendar::forZone("Europe/Paris");
    if (!paris)
        return std::nullopt;
    const auto now = paris->moment(2026, 10, 16, 21, 0);
    const auto alarm = paris->moment(2026, 10, 17, 7, 30);
    if (!now || !alarm)
        return std::nullopt;
    return Moments{*paris, *now, *alarm};
}

} // namespace

WeatherFixtures standardWeatherFixtures()
{
    WeatherFixtures fixtures;
    auto& a = fixtures.threeDaysOfHours;
    a = {{"time", nlohmann::json::array()},
         {"temperature_2m", nlohmann::json::array()},
         {"weather_code", nlohmann::json::array()},
         {"precipitation_probability", nlohmann::json::array()},
         {"is_day", nlohmann::json::array()}};
    // The running index splits into day and hour: 30 gives 16 + 30 / 24 = 17 and 30 % 24 = 6,
    // which is 2026-10-17T06:00.
    for (int i = 0; i < 72; ++i) {
        // The first day is dry at 15 degrees and the other two are wet at 4, so a value taken from
        // the wrong day is noticed.
        const bool firstDay = i < 24;
        a["time"].push_back(hourText(16 + i / 24, i % 24));
        a["temperature_2m"].push_back(firstDay ? 15.0 : 4.0);
        a["weather_code"].push_back(firstDay ? 0 : 61);
        a["precipitation_probability"].push_back(firstDay ? 0 : 80);
        a["is_day"].push_back(i % 24 >= 7 && i % 24 <= 18 ? 1 : 0);
    }

    auto& b = fixtures.oneDayOfHours;
    // This set has no is_day list, so the parser also has to cope without one.
    b = {{"time", nlohmann::json::array()},
         {"temperature_2m", nlohmann::json::array()},
         {"weather_code", nlohmann::json::array()},
         {"precipitation_probability", nlohmann::json::array()}};
    for (int h = 0; h < 24; ++h) {
        b["time"].push_back(hourText(16, h));
        // Half a degree an hour from 5 gives 9 at 8:00, the value a check below expects. Rain goes
        // from 10 to 60 percent at noon.
        b["temperature_2m"].push_back(5 + 0.5 * h);
        b["weather_code"].push_back(h < 12 ? 3 : 61);
        b["precipitation_probability"].push_back(h < 12 ? 10 : 60);
    }

    auto& c = fixtures.weekOfDays;
    c = {{"time", nlohmann::json::array()},
         {"weather_code", {0, 61, 3, 1, 0, 2, 63}},
         {"temperature_2m_max", {17, 12, 14, 16, 19, 18, 15}},
         {"temperature_2m_min", {8, 5, 6, 8, 10, 11, 9}},
         {"precipitation_probability_max", {10, 70, 20, 0, 0, 10, 60}}};
    // Seven dates from the 16th to the 22nd, one for each entry of the lists above, so both must
    // change together.
    for (int n = 16; n <= 22; ++n) {
        char date[16];
        std::snprintf(date, sizeof date, "2026-10-%02d", n);
        c["time"].push_back(date);
    }
    return fixtures;
}

void weatherChecks(const Check& check, const WeatherFixtures& fixtures)
{
    const auto moments = fixedMoments();
    // Reporting all twelve descriptions keeps the number of printed checks the same as in a normal
    // run.
    if (!moments) {
        // Without its calendar and moments no check can be worked out.
        for (const char* description : descriptions)
            check(description, false);
        return;
    }
    const Calendar& calendar = moments->calendar;

    WeatherInfo a;
    a.tempC = a.highC = a.lowC = 15;
    a.code = 0;
    a.isDay = true;
    // This outcome is not reported as a check of its own. If the hours stay empty, the first check
    // below fails on its count of 72.
    guardedOutcome([&] {
        a.hours = parseHourlyForecast(fixtures.threeDaysOfHours);
        return true;
    });

    check(descriptions[0], guardedOutcome([&] {
              std::set<std::int64_t> days;
              for (const auto& hour : a.hours)
                  days.insert(hour.day);
              // Tomorrow's hours are at 4 degrees, so any slot taken from past midnight would
              // break the test for 15.
              const auto cardHours = ui::forecastSlots(a, 21);
              const bool todaysValues =
                  std::all_of(cardHours.begin(), cardHours.end(), [](const Hour& slot) { return slot.tempC == 15; });
              return a.hours.size() == 72 && days == std::set<std::int64_t>{0, 1, 2} && todaysValues;
          }));
    check(descriptions[1], guardedOutcome([&] {
              // The alarm is at 7:30 on the 17th and now is 21:00 on the 16th, so hour 7 must come
              // from the next day, with 4 degrees and 80 percent rain.
              const auto morning = a.hour(moments->alarm, moments->now, calendar);
              return morning && morning->tempC == 4
                     && a.wear(moments->alarm, moments->now, calendar) == std::vector<Wear>{Wear::coat, Wear::umbrella};
          }));
    check(descriptions[2], guardedOutcome([&] {
              // Eight hours in steps of 3 from 22 run to 43. Past midnight 24 is taken off, so 25
              // reads as 1 on day 1 and 43 as 19.
              const auto ahead = a.ahead(22, 8, 3);
              return hourNumbers(ahead) == std::vector<std::int64_t>{22, 1, 4, 7, 10, 13, 16, 19} && ahead.size() > 1
                     && ahead[1].day == 1;
          }));
    check(descriptions[3], guardedOutcome([&] {
              const auto days = parseDailyForecast(fixtures.weekOfDays);
              // 16 October 2026 is a Friday, and weekday 6 fits a count that starts with Sunday as
              // 1.
              return days.size() == 7 && days[0].day == 0 && days[0].weekday == 6 && days[1].rainChance == 70
                     && days[6].lowC == 9;
          }));
    check(descriptions[4], guardedOutcome([&] {
              // Guards the reads at 22 and 12 below, which would run past the end if the parse had
              // given too few hours.
              if (a.hours.size() < 23)
                  return false;
              const Hour& late = a.hours[22];
              const Hour& noon = a.hours[12];
              return WeatherInfo::symbol(late.code, !late.isDay) == "moon.stars.fill"
                     && WeatherInfo::symbol(noon.code, !noon.isDay) == "sun.max.fill";
          }));

    WeatherInfo b;
    b.tempC = 8;
    b.highC = 16;
    b.lowC = 5;
    b.code = 3;
    b.isDay = true;
    check(descriptions[5], guardedOutcome([&] {
              // The hours are filled inside this check and used by all those after it, so it has
              // to run first.
              b.hours = parseHourlyForecast(fixtures.oneDayOfHours);
              return b.hours.size() == 24 && b.hours[8].hour == 8 && b.hours[8].tempC == 9
                     && b.hours[15].rainChance == 60;
          }));
    check(descriptions[6], guardedOutcome([&] {
              // The current hour leads, followed by the card's later hours. From 13 the next check
              // expects 17 and 20, as 8 and 12 have passed.
              return hourNumbers(ui::forecastSlots(b, 7)) == std::vector<std::int64_t>{7, 8, 12, 17};
          }));
    check(descriptions[7], guardedOutcome([&] {
              return hourNumbers(ui::forecastSlots(b, 13)) == std::vector<std::int64_t>{13, 17, 20};
          }));
    check(descriptions[8], guardedOutcome([&] { return ui::forecastSlots(b, 22).size() == 1; }));
    check(descriptions[9], guardedOutcome([&] {
              // Hour 7 has only a 10 percent chance of rain. The 60 percent starts at noon, so the
              // umbrella depends on looking further into the day.
              return b.wear(7) == std::vector<Wear>{Wear::jacket, Wear::umbrella};
          }));
    for (const auto* day : {&wearExamples::hotAndDry, &wearExamples::freezing})
        check(day->name, guardedOutcome([&] {
                  // Only the hours are replaced, so the current, high and low temperatures are
                  // still those of the cool day.
                  return withUniformDay(b, day->tempC, day->code, day->rainChance).wear(7) == day->advice();
              }));
}

void weatherChecks(const Check& check)
{
    weatherChecks(check, standardWeatherFixtures());
}

} // namespace quellora::app::selftest
