/*
 * Checks how the JSON text of a forecast answer becomes a WeatherInfo, first for whole bodies and
 * then for single hourly and daily blocks. A body that is too large or has no readable current
 * temperature gives no forecast at all, while faults in the lists cost only hours, days or single
 * fields. The block tests skip the text stage and pass parsed JSON straight to parseHourlyForecast
 * or parseDailyForecast, so they can vary one list at a time. Expected entries are compared whole,
 * which also pins the defaults for fields the input leaves out.
 */
#include "core/weather/ForecastParsing.h"

#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

using namespace quellora;
using namespace quellora::testing;

namespace {

using Json = nlohmann::json;
using Hour = WeatherInfo::Hour;

// Builds the text of a JSON array of hourly times in October 2026, 24 for each day; timesOf(16, 3)
// gives 72 entries from the 16th to the 18th. At least one day is needed, because the trailing
// comma is removed without checking for an empty string, and the days must stay within the month
// to be real dates.
std::string timesOf(int firstDay, int days)
{
    std::string list;
    for (int day = firstDay; day < firstDay + days; ++day)
        for (int hour = 0; hour < 24; ++hour) {
            // One quoted time with its comma takes 19 characters and a terminator, so 32 bytes
            // leave room to spare.
            char time[32];
            std::snprintf(time, sizeof time, "\"2026-10-%02dT%02d:00\",", day, hour);
            list += time;
        }
    // JSON allows no comma after the last element.
    list.pop_back();
    return "[" + list + "]";
}

// A valid answer whose "current" block is `current`.
std::string withCurrent(const std::string& current)
{
    // The text goes in unescaped, so a test can pass any JSON value here, including a number too
    // large for a double.
    return R"({"current":)" + current + "}";
}

// Restores $TZ when the test ends.
class ZoneOverride {
public:
    // The variable belongs to the whole process, so its old state has to be read before it is
    // overwritten.
    explicit ZoneOverride(const char* zone)
    {
        // The value is copied because the pointer from getenv may no longer hold the old text once
        // setenv has run.
        if (const char* saved = std::getenv("TZ"))
            m_saved = saved;
        ::setenv("TZ", zone, 1);
    }
    ~ZoneOverride()
    {
        // An unset variable and an empty one mean different things, so a variable that was unset
        // is removed again and not set to "".
        if (m_saved)
            ::setenv("TZ", m_saved->c_str(), 1);
        else
            ::unsetenv("TZ");
    }

private:
    // Empty when TZ was not set at all.
    std::optional<std::string> m_saved;
};

} // namespace

TEST(ForecastParsing, ReadsAWeekFromTheService)
{
    const auto info = parseForecast(readFixture("weather/week.json"), "Paris");
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->city, "Paris");
    EXPECT_EQ(info->tempC, 7.4);
    EXPECT_EQ(info->code, 3);
    EXPECT_FALSE(info->isDay);
    // The day's high and low match those of days[0] below and are independent of the current 7.4
    // degrees.
    EXPECT_EQ(info->highC, 15.0);
    EXPECT_EQ(info->lowC, 3.0);

    ASSERT_EQ(info->hours.size(), 168u);
    // Seven days of 24 hours in order: entry 45 must be day 45 / 24 = 1 at hour 45 % 24 = 21.
    for (std::size_t i = 0; i < info->hours.size(); ++i) {
        EXPECT_EQ(info->hours[i].day, static_cast<std::int64_t>(i / 24)) << i;
        EXPECT_EQ(info->hours[i].hour, static_cast<std::int64_t>(i % 24)) << i;
    }
    // The fields are hour, temperature, code, chance of rain, day number and day flag.
    EXPECT_EQ(info->hours[8], (Hour{8, 7.4, 3, 15, 0, true}));
    EXPECT_EQ(info->hours[24 + 21], (Hour{21, 9.5, 61, 70, 1, false}));

    ASSERT_EQ(info->days.size(), 7u);
    // The fields are day number, weekday, code, high, low and chance of rain. Weekdays count from
    // Sunday as 1, which makes Friday 6.
    EXPECT_EQ(info->days[0], (WeatherInfo::Day{0, 6, 3, 15.0, 3.0, 10})); // Friday 16 October 2026
    EXPECT_EQ(info->days[1].rainChance, 70);
    EXPECT_EQ(info->days[6].weekday, 5); // Thursday
}

TEST(ForecastParsing, CurrentConditionsAloneAreAForecast)
{
    const auto info = parseForecast(readFixture("weather/current-only.json"), "");
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->city, "");
    EXPECT_EQ(info->tempC, 21.5);
    // With no daily list to read, the high and the low both take the current temperature.
    EXPECT_EQ(info->highC, 21.5);
    EXPECT_EQ(info->lowC, 21.5);
    EXPECT_EQ(info->code, 95);
    EXPECT_TRUE(info->isDay);
    // Missing lists are no failure; they only come back empty.
    EXPECT_TRUE(info->hours.empty());
    EXPECT_TRUE(info->days.empty());
}

TEST(ForecastParsing, BodiesWithoutACurrentTemperatureGiveNoForecast)
{
    for (const auto* fixture :
         {"weather/missing-current.json", "weather/text-temperature.json", "weather/error-page.html"})
        EXPECT_EQ(parseForecast(readFixture(fixture), "Paris"), std::nullopt) << fixture;

    // These fail at different stages: the empty text and the fourth body, which lacks its last
    // brace, are not JSON; null and [] are not objects; the others have no current block, one of
    // the wrong type, or a temperature that is missing, not a number or beyond the range of a
    // double.
    const std::string bodies[] = {
        "",
        "null",
        "[]",
        R"({"current":{"temperature_2m":12.0})",
        R"({"current":[]})",
        R"({"daily":{},"hourly":{}})",
        withCurrent("{}"),
        withCurrent(R"({"temperature_2m":null})"),
        withCurrent(R"({"temperature_2m":true})"),
        withCurrent(R"({"temperature_2m":[12.0]})"),
        withCurrent(R"({"temperature_2m":1e999})"),
        withCurrent(R"({"temperature_2m":-1e999})"),
    };
    for (const auto& body : bodies)
        EXPECT_EQ(parseForecast(body, "Paris"), std::nullopt) << body;
}

TEST(ForecastParsing, OversizedBodyIsRefusedUnread)
{
    // Spaces after the JSON value are legal, so the padding changes the size and nothing else. The
    // body padded to exactly the cap must still be read, and one byte more must be refused.
    const auto body = withCurrent(R"({"temperature_2m":12.0})");
    const auto padding = maxForecastBodyBytes - body.size();
    EXPECT_TRUE(parseForecast(body + std::string(padding, ' '), "").has_value());
    EXPECT_EQ(parseForecast(body + std::string(padding + 1, ' '), ""), std::nullopt);
}

TEST(ForecastParsing, DeepNestingIsReadWithoutExhaustingTheStack)
{
    // The brackets alone take 400,000 bytes. A parser that calls itself once per level could run
    // out of stack at this depth.
    const std::size_t depth = 200000;
    const auto nested = R"({"current":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
    // Above the cap the body would be refused for its size, and the test would say nothing about
    // nesting.
    ASSERT_LE(nested.size(), maxForecastBodyBytes);
    // Even when read to the end, the current block is a list and not an object, so there is no
    // temperature to find.
    EXPECT_EQ(parseForecast(nested, ""), std::nullopt);
}

TEST(ForecastParsing, CurrentCodeAndDayFlagFallBack)
{
    // The expected values show the fallbacks: code 0 and daytime.
    struct Case {
        std::string current;
        std::int64_t code;
        bool isDay;
    };
    // A whole number written as 61.0 still counts as a code, but 61.5 falls back to 0. A day flag
    // of 2 is a number other than 1 and reads as night, whereas text, false or a missing flag
    // falls back to day.
    const Case cases[] = {
        {R"({"temperature_2m":5,"weather_code":61,"is_day":0})", 61, false},
        {R"({"temperature_2m":5,"weather_code":61.0,"is_day":1})", 61, true},
        {R"({"temperature_2m":5,"weather_code":61.5,"is_day":2})", 0, false},
        {R"({"temperature_2m":5,"weather_code":"61","is_day":"0"})", 0, true},
        {R"({"temperature_2m":5,"weather_code":null,"is_day":false})", 0, true},
        {R"({"temperature_2m":5})", 0, true},
    };
    for (const auto& c : cases) {
        const auto info = parseForecast(withCurrent(c.current), "");
        ASSERT_TRUE(info.has_value()) << c.current;
        EXPECT_EQ(info->code, c.code) << c.current;
        EXPECT_EQ(info->isDay, c.isDay) << c.current;
    }
}

TEST(ForecastParsing, ANullSpoilsItsWholeList)
{
    const auto info = parseForecast(readFixture("weather/nulls-in-lists.json"), "Lyon");
    ASSERT_TRUE(info.has_value());
    ASSERT_EQ(info->hours.size(), 3u);
    // The code falls back to 0 in all three hours while the temperature and the chance of rain
    // checked below are still there, so an unusable optional list costs only its own field.
    for (const auto& hour : info->hours)
        EXPECT_EQ(hour.code, 0);
    EXPECT_EQ(info->hours[1], (Hour{7, 10.0, 0, 55, 0, true}));

    // The daily maxima hold a null: no days, and the high falls back.
    EXPECT_TRUE(info->days.empty());
    EXPECT_EQ(info->highC, 11.0);
    EXPECT_EQ(info->lowC, 8.0);
}

TEST(ForecastParsing, HourlyDatesNumberedByFirstAppearance)
{
    Json block;
    block["time"] = Json::parse(timesOf(16, 3));
    // One temperature for each of the 72 times, since an hour without a temperature would be left
    // out.
    for (int i = 0; i < 72; ++i)
        block["temperature_2m"].push_back(10);
    const auto hours = parseHourlyForecast(block);
    ASSERT_EQ(hours.size(), 72u);
    for (std::size_t i = 0; i < hours.size(); ++i)
        EXPECT_EQ(hours[i].day, static_cast<std::int64_t>(i / 24)) << i;

    // The first date met is day 0, whatever its place on the calendar.
    const auto backwards = parseHourlyForecast(
        Json::parse(R"({"time":["2026-10-17T00:00","2026-10-16T00:00","2026-10-17T01:00"],"temperature_2m":[1,2,3]})"));
    ASSERT_EQ(backwards.size(), 3u);
    // The 17th comes first and is day 0, the 16th becomes day 1, and the return to the 17th gives
    // 0 again. Counting changes of date would have made the last one 2.
    EXPECT_EQ(backwards[0].day, 0);
    EXPECT_EQ(backwards[1].day, 1);
    EXPECT_EQ(backwards[2].day, 0);
}

TEST(ForecastParsing, HourlyDefaultsWithoutOptionalLists)
{
    Json block;
    block["time"] = Json::parse(timesOf(16, 1));
    for (int hour = 0; hour < 24; ++hour) {
        // The temperature climbs half a degree an hour from 5, so hour 8 has 5 + 4 = 9.0 and hour
        // 12 has 11.0.
        block["temperature_2m"].push_back(5 + 0.5 * hour);
        block["weather_code"].push_back(hour < 12 ? 3 : 61);
        block["precipitation_probability"].push_back(hour < 12 ? 10 : 60);
    }
    const auto hours = parseHourlyForecast(block);
    ASSERT_EQ(hours.size(), 24u);
    EXPECT_EQ(hours[8], (Hour{8, 9.0, 3, 10, 0, true}));
    EXPECT_EQ(hours[15].rainChance, 60);
    // Without a day flag list, the hours from 7 to 19 count as day, both ends included.
    for (const auto& hour : hours)
        EXPECT_EQ(hour.isDay, hour.hour >= 7 && hour.hour <= 19) << hour.hour;

    // An empty list, a missing one and a text in place of a list are all treated as absent: hour
    // 12 below gets its day flag from the clock, and its code and chance of rain are 0.
    block["is_day"] = Json::array();
    block.erase("weather_code");
    block["precipitation_probability"] = "60";
    auto& temperatures = block["temperature_2m"];
    temperatures.erase(temperatures.begin() + 20, temperatures.end());
    const auto shorter = parseHourlyForecast(block);
    ASSERT_EQ(shorter.size(), 20u); // entries past the temperatures are skipped
    EXPECT_EQ(shorter[12], (Hour{12, 11.0, 0, 0, 0, true}));
}

TEST(ForecastParsing, BadTimesAreSkippedAndKeepTheIndexes)
{
    // The same times as in the next case except for the last, so the empty result comes from the
    // number 42 alone and not from the malformed texts.
    const auto hours = parseHourlyForecast(Json::parse(R"({
        "time": ["2026-10-16T06:00", "2026-10-16T7:00", "2026-10-16 08:00", "T09:00", "2026-10-16T24:00",
                 "2026-10-16T-1:00", "2026T10T11:00", "2026-10-16TT12:00", "2026-10-16T9", 42],
        "temperature_2m": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9]})"));
    EXPECT_TRUE(hours.empty()); // a time that is not text spoils the list

    // The empty text at the end is still text, so it costs its own entry and leaves the others
    // alone.
    const auto kept = parseHourlyForecast(Json::parse(R"({
        "time": ["2026-10-16T06:00", "2026-10-16T7:00", "2026-10-16 08:00", "T09:00", "2026-10-16T24:00",
                 "2026-10-16T-1:00", "2026T10T11:00", "2026-10-16TT12:00", "2026-10-16T9", ""],
        "temperature_2m": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9],
        "weather_code": [10, 11, 12, 13, 14, 15, 16, 17, 18, 19]})"));
    ASSERT_EQ(kept.size(), 3u);
    // The survivors stand at indexes 0, 7 and 8 and carry the temperatures and codes of those
    // indexes, so a skipped time must not shift the other lists. An hour with no minutes after it,
    // as in "T9", is accepted, although "T7:00" is not.
    EXPECT_EQ(kept[0], (Hour{6, 0, 10, 0, 0, false}));
    EXPECT_EQ(kept[1], (Hour{12, 7, 17, 0, 0, true}));
    EXPECT_EQ(kept[2], (Hour{9, 8, 18, 0, 0, true}));
}

TEST(ForecastParsing, UnreadableHourlyBlocksGiveNoHours)
{
    // The block must be an object with both a time list and a temperature list, and each must be a
    // list of the right kind throughout. One null or one number written as text is enough to lose
    // the hours.
    const char* blocks[] = {
        "null",
        "[]",
        R"({"temperature_2m":[1]})",
        R"({"time":["2026-10-16T00:00"]})",
        R"({"time":"2026-10-16T00:00","temperature_2m":[1]})",
        R"({"time":["2026-10-16T00:00"],"temperature_2m":["1"]})",
        R"({"time":["2026-10-16T00:00"],"temperature_2m":[null]})",
    };
    for (const auto* block : blocks)
        EXPECT_TRUE(parseHourlyForecast(Json::parse(block)).empty()) << block;

    // JSON text cannot spell these, but a block handed over in memory can.
    for (const double temperature : {std::numeric_limits<double>::infinity(), std::nan("")}) {
        const Json block = {{"time", {"2026-10-16T00:00"}}, {"temperature_2m", {temperature}}};
        EXPECT_TRUE(parseHourlyForecast(block).empty()) << temperature;
    }
}

TEST(ForecastParsing, ListsAreReadUpToTheirCap)
{
    Json block;
    for (int day = 0; day < 30; ++day)
        for (int hour = 0; hour < 24; ++hour) {
            // The part before the T is no calendar date here; the hourly reader only tells one
            // such text from another. The hour is padded to two digits, because a single digit
            // before a colon or the end is not the case under test.
            block["time"].push_back("day" + std::to_string(day) + "T" + (hour < 10 ? "0" : "") + std::to_string(hour));
            block["temperature_2m"].push_back(hour);
        }
    const auto hours = parseHourlyForecast(block);
    // The 720 entries offered exceed the cap. With 24 hours to a day, a last entry on day 15 puts
    // the cap somewhere from 361 to 384 entries.
    ASSERT_EQ(hours.size(), maxForecastEntries);
    EXPECT_EQ(hours.back().day, 15);

    block["temperature_2m"].back() = nullptr; // still checked past the cap
    EXPECT_TRUE(parseHourlyForecast(block).empty());
}

TEST(ForecastParsing, DailyWeekdaysAndChances)
{
    const auto days = parseDailyForecast(Json::parse(R"({
        "time": ["2026-10-16", "2026-10-17", "2026-10-18", "2026-10-19", "2026-10-20", "2026-10-21", "2026-10-22"],
        "temperature_2m_max": [15, 16, 17, 18, 19, 20, 21],
        "temperature_2m_min": [5, 6, 7, 8, 9, 10, 11],
        "precipitation_probability_max": [10, 70, 20, 0, 0, 10, 60]})"));
    ASSERT_EQ(days.size(), 7u);
    // There is no code list in this block, so the code is 0.
    EXPECT_EQ(days[0], (WeatherInfo::Day{0, 6, 0, 15, 5, 10}));
    EXPECT_EQ(days[1].rainChance, 70);
    // For i = 0 this gives 5 % 7 + 1 = 6, Friday, and for i = 2 it wraps to 7 % 7 + 1 = 1, Sunday.
    for (std::size_t i = 0; i < days.size(); ++i)
        EXPECT_EQ(days[i].weekday, static_cast<std::int64_t>((5 + i) % 7 + 1)) << i;
}

TEST(ForecastParsing, DailyEntriesSkippedLeaveGaps)
{
    // Indexes 1 to 3 hold a date that does not exist, a month of one digit and a different date
    // format. The list is also cut at five entries, so the last two valid dates have no minimum
    // and are dropped.
    const auto days = parseDailyForecast(Json::parse(R"({
        "time": ["2026-10-16", "2026-02-30", "2026-1-05", "16.10.2026", "2026-10-20", "2026-10-21", "2026-10-22"],
        "temperature_2m_max": [15, 16, 17, 18, 19, 20],
        "temperature_2m_min": [5, 6, 7, 8, 9],
        "weather_code": [3, 61, 2, 0, 45],
        "precipitation_probability_max": "10"})"));
    ASSERT_EQ(days.size(), 2u); // the shorter minima end the list
    // The chance of rain is a text and not a list, so it falls back to 0 for both days.
    EXPECT_EQ(days[0], (WeatherInfo::Day{0, 6, 3, 15, 5, 0}));
    // The day number stays the index in the list, 4, and selects the high 19, the low 9 and the
    // code 45. Renumbering the survivors would make it 1.
    EXPECT_EQ(days[1], (WeatherInfo::Day{4, 3, 45, 19, 9, 0}));

    // Highs and lows are both required; a list with only one of them, or with a null, gives no
    // days.
    EXPECT_TRUE(parseDailyForecast(Json::parse(R"({"time":["2026-10-16"],"temperature_2m_max":[15]})")).empty());
    EXPECT_TRUE(parseDailyForecast(Json::parse(R"({"time":["2026-10-16"],"temperature_2m_max":[15],
        "temperature_2m_min":[null]})"))
                    .empty());
    EXPECT_TRUE(parseDailyForecast(Json()).empty());
}

TEST(ForecastParsing, WeekdayOfADayWhoseMidnightIsSkipped)
{
    // Santiago de Chile moves its clocks from 00:00 to 01:00 on Sunday 6
    // September 2026; that date has no local midnight.
    const ZoneOverride zone("America/Santiago");
    const auto days = parseDailyForecast(Json::parse(R"({
        "time": ["2026-09-05", "2026-09-06", "2026-09-07"],
        "temperature_2m_max": [15, 16, 17], "temperature_2m_min": [5, 6, 7]})"));
    ASSERT_EQ(days.size(), 3u);
    // Saturday, Sunday and Monday. A weekday taken from the local time at midnight could be wrong
    // for the 6th, because the zone has no such moment; the date alone must decide it.
    EXPECT_EQ(days[0].weekday, 7);
    EXPECT_EQ(days[1].weekday, 1);
    EXPECT_EQ(days[2].weekday, 2);
}
