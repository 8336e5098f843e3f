/*
 * Turns a JSON forecast into a WeatherInfo, checking its shape at each step. parseForecast reads
 * the current values first, because without a temperature there is no result, and then passes the
 * daily and hourly blocks to their own parsers. Those read parallel arrays, in which index i of
 * each array describes the same day or hour. Unreadable required arrays empty the whole list,
 * while optional ones only cost their entries a default.
 */
#include "core/weather/ForecastParsing.h"

#include "core/json/JsonReader.h"

#include <date/date.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace quellora {

namespace {

using json::Json;

// Null stands for a missing key and for a value that is not an object, and the readers below
// accept null, so lookups chain without checks between them. The pointer leads into the object and
// is valid only as long as that is.
const Json* member(const Json& object, std::string_view key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(std::string(key));
    return it == object.end() ? nullptr : &*it;
}

std::optional<double> readNumber(const Json* value)
{
    double number = 0;
    // The finite test comes last because it needs the decoded number.
    if (!value || !json::decode(*value, number, "") || !std::isfinite(number))
        return std::nullopt;
    return number;
}

std::optional<std::int64_t> readInteger(const Json* value)
{
    std::int64_t integer = 0;
    if (!value || !json::decode(*value, integer, ""))
        return std::nullopt;
    return integer;
}

std::optional<std::string> readText(const Json* value)
{
    // The type is tested first because get<std::string>() throws on a value that is not a string.
    if (!value || !value->is_string())
        return std::nullopt;
    return value->get<std::string>();
}

// Every element must read; only the first maxForecastEntries are kept.
template <typename Item>
std::optional<std::vector<Item>> readList(const Json* value, std::optional<Item> (*read)(const Json*))
{
    if (!value || !value->is_array())
        return std::nullopt;
    std::vector<Item> items;
    // The reservation is capped too, so a huge array does not claim memory for entries that will
    // be dropped.
    items.reserve(std::min(value->size(), maxForecastEntries));
    for (const auto& element : *value) {
        auto item = read(&element);
        if (!item)
            return std::nullopt;
        // Reading goes on past the cap: 400 readable elements give 384, but an unreadable one at
        // index 390 still rejects the list.
        if (items.size() < maxForecastEntries)
            items.push_back(std::move(*item));
    }
    return items;
}

std::optional<std::vector<double>> numbers(const Json& block, std::string_view key)
{
    return readList(member(block, key), readNumber);
}

// An optional list: unreadable reads as empty, so every entry takes the default.
std::vector<std::int64_t> integersOrNone(const Json& block, std::string_view key)
{
    return readList(member(block, key), readInteger).value_or(std::vector<std::int64_t>{});
}

std::optional<std::vector<std::string>> texts(const Json& block, std::string_view key)
{
    return readList(member(block, key), readText);
}

// Optional lists may be empty or shorter than the required ones, so their entries are read through
// this bounds check.
template <typename T>
T elementOr(const std::vector<T>& list, std::size_t index, T fallback)
{
    return index < list.size() ? list[index] : fallback;
}

// "2026-10-16T07:00" -> the date part and the hour; nothing unless the text
// splits at its "T"s into exactly two pieces and the first (up to) two
// characters of the second are digits naming an hour of the day.
struct LocalHour {
    // A view into the text given to splitTime, valid only while that text lives.
    std::string_view date;
    std::int64_t hour = 0;
};

std::optional<LocalHour> splitTime(std::string_view text)
{
    std::vector<std::string_view> pieces;
    // Empty pieces are dropped, so "T2026-10-16T07:00" still splits in two. After the last piece
    // start becomes size + 1, which ends the loop.
    for (std::size_t start = 0; start <= text.size();) {
        const auto end = std::min(text.find('T', start), text.size());
        if (end > start)
            pieces.push_back(text.substr(start, end - start));
        // Stops at the third piece, so a text full of "T"s is not collected to its end.
        if (pieces.size() > 2)
            return std::nullopt;
        start = end + 1;
    }
    if (pieces.size() != 2)
        return std::nullopt;
    // "07:00" gives "07" and hour 7. "7:00" gives "7:", which fails the digit test, though a bare
    // "7" passes.
    const auto prefix = pieces[1].substr(0, 2);
    const bool digits =
        !prefix.empty() && std::all_of(prefix.begin(), prefix.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits)
        return std::nullopt;
    std::int64_t hour = 0;
    // The prefix is one or two digits by now, so the conversion cannot fail or overflow and its
    // result needs no check.
    std::from_chars(prefix.data(), prefix.data() + prefix.size(), hour);
    if (hour > 23)
        return std::nullopt;
    return LocalHour{pieces[0], hour};
}

// The weekday (1 Sunday ... 7 Saturday) of a "yyyy-MM-dd" date, taken from
// the civil date itself: no zone's midnight is involved, so a date whose
// midnight a clock change skips keeps its day.
std::optional<std::int64_t> weekdayOfDate(std::string_view text)
{
    // Does no bounds check of its own: the length test below must stay ahead of the first call.
    const auto field = [text](std::size_t at, std::size_t length) -> std::optional<int> {
        int value = 0;
        const auto* first = text.data() + at;
        const auto* last = first + length;
        // from_chars alone would accept "-1" and would read "1x" as 1; the digit test refuses
        // both.
        if (!std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        std::from_chars(first, last, value);
        return value;
    };
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const auto year = field(0, 4);
    const auto month = field(5, 2);
    const auto day = field(8, 2);
    if (!year || !month || !day)
        return std::nullopt;
    const date::year_month_day civil{date::year(*year), date::month(static_cast<unsigned>(*month)),
                                     date::day(static_cast<unsigned>(*day))};
    // Refuses dates that do not exist, such as 2026-02-30, before they are converted to a day
    // count.
    if (!civil.ok())
        return std::nullopt;
    // c_encoding() runs from 0 for Sunday to 6 for Saturday. 2026-10-16 is a Friday, so 5 becomes
    // 6.
    return date::weekday(date::sys_days(civil)).c_encoding() + 1;
}

} // namespace

std::vector<WeatherInfo::Hour> parseHourlyForecast(const Json& block)
{
    const auto times = texts(block, "time");
    const auto temperatures = numbers(block, "temperature_2m");
    // A missing block arrives as a null value, reads as no lists and ends here.
    if (!times || !temperatures)
        return {};
    const auto codes = integersOrNone(block, "weather_code");
    const auto rainChances = integersOrNone(block, "precipitation_probability");
    const auto dayFlags = integersOrNone(block, "is_day");

    // Holds views into the strings of times, which must stay alive and unchanged until the loop is
    // done.
    std::vector<std::string_view> datesSeen;
    std::vector<WeatherInfo::Hour> hours;
    for (std::size_t i = 0; i < times->size(); ++i) {
        const auto time = splitTime((*times)[i]);
        // Skipped before its date is recorded, so a date with no usable hour takes up no day
        // number.
        if (!time || i >= temperatures->size())
            continue;
        auto date = std::find(datesSeen.begin(), datesSeen.end(), time->date);
        // insert() returns an iterator to the new element, which stays usable even when the vector
        // had to reallocate.
        if (date == datesSeen.end())
            date = datesSeen.insert(datesSeen.end(), time->date);
        WeatherInfo::Hour entry;
        entry.hour = time->hour;
        entry.tempC = (*temperatures)[i];
        entry.code = elementOr<std::int64_t>(codes, i, 0);
        entry.rainChance = elementOr<std::int64_t>(rainChances, i, 0);
        // The position in datesSeen is the day number: dates 16, 16, 17 give 0, 0, 1.
        entry.day = date - datesSeen.begin();
        // Without a flag for this entry, hours 7 to 19 inclusive count as day. A flag that is
        // present decides alone, and any value but 1 means night.
        entry.isDay = i < dayFlags.size() ? dayFlags[i] == 1 : (time->hour >= 7 && time->hour <= 19);
        hours.push_back(entry);
    }
    return hours;
}

std::vector<WeatherInfo::Day> parseDailyForecast(const Json& block)
{
    const auto dates = texts(block, "time");
    const auto highs = numbers(block, "temperature_2m_max");
    const auto lows = numbers(block, "temperature_2m_min");
    if (!dates || !highs || !lows)
        return {};
    const auto codes = integersOrNone(block, "weather_code");
    const auto rainChances = integersOrNone(block, "precipitation_probability_max");

    std::vector<WeatherInfo::Day> days;
    // The shortest required list sets the count, which keeps the direct indexing below in range: 7
    // dates, 7 highs and 6 lows give 6 rounds.
    const auto count = std::min({dates->size(), highs->size(), lows->size()});
    for (std::size_t i = 0; i < count; ++i) {
        const auto weekday = weekdayOfDate((*dates)[i]);
        if (!weekday)
            continue;
        WeatherInfo::Day entry;
        // The index, not the number of days kept: if the second of three dates is unreadable, the
        // remaining entries are 0 and 2.
        entry.day = static_cast<std::int64_t>(i);
        entry.weekday = *weekday;
        entry.code = elementOr<std::int64_t>(codes, i, 0);
        entry.highC = (*highs)[i];
        entry.lowC = (*lows)[i];
        entry.rainChance = elementOr<std::int64_t>(rainChances, i, 0);
        days.push_back(entry);
    }
    return days;
}

std::optional<WeatherInfo> parseForecast(std::string_view body, std::string city)
{
    if (body.size() > maxForecastBodyBytes)
        return std::nullopt;
    const auto root = json::parse(body);
    if (!root || !root->is_object())
        return std::nullopt;
    const Json* current = member(*root, "current");
    if (!current || !current->is_object())
        return std::nullopt;
    const auto tempC = readNumber(member(*current, "temperature_2m"));
    if (!tempC)
        return std::nullopt;

    WeatherInfo info;
    info.city = std::move(city);
    info.tempC = *tempC;
    info.code = readInteger(member(*current, "weather_code")).value_or(0);
    const auto isDay = readInteger(member(*current, "is_day"));
    // A missing or unreadable flag counts as day; one that reads must be exactly 1.
    info.isDay = !isDay || *isDay == 1;

    // A default Json is null, so member() finds nothing in it and a missing block takes the same
    // path as an unreadable one.
    static const Json noBlock;
    const Json* daily = member(*root, "daily");
    const Json& dailyBlock = daily ? *daily : noBlock;
    const auto firstOr = [tempC](const std::optional<std::vector<double>>& list) {
        return list && !list->empty() ? list->front() : *tempC;
    };
    // High and low fall back separately: with readable highs but unreadable lows, the high is the
    // first entry and the low is the current temperature, although parseDailyForecast then returns
    // no days.
    info.highC = firstOr(numbers(dailyBlock, "temperature_2m_max"));
    info.lowC = firstOr(numbers(dailyBlock, "temperature_2m_min"));

    const Json* hourly = member(*root, "hourly");
    info.hours = parseHourlyForecast(hourly ? *hourly : noBlock);
    info.days = parseDailyForecast(dailyBlock);
    return info;
}

} // namespace quellora
