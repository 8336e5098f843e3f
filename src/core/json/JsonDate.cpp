/*
 * Converts moments to and from one fixed 20-character UTC text. Writing clamps the moment, rounds
 * it down to a second and splits it into a day and a time of day. Reading checks the separators
 * first, then the digits, then the ranges, and gives nothing at the first mismatch. A moment that
 * is in range and on a whole second survives the round trip unchanged.
 */
#include "core/json/JsonDate.h"

#include <date/date.h>

#include <algorithm>
#include <cstdio>

namespace quellora::json {

namespace {

constexpr TimePoint firstWritable{Millis(-62167219200000LL)}; // 0000-01-01T00:00:00Z
constexpr TimePoint lastWritable{Millis(253402300799000LL)};  // 9999-12-31T23:59:59Z

// The caller guarantees that at + count lies within the text; parseDate does so by checking the
// length first. Signs and spaces fail, and `out` is written only when all the digits are good. The
// widest field has four digits, so the sum stays far below overflow.
bool readDigits(std::string_view text, std::size_t at, std::size_t count, int& out)
{
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

} // namespace

std::string formatDate(TimePoint moment)
{
    // The clamp keeps the year at four digits, which parseDate requires. Floor rather than
    // truncation matters before 1970: -1 ms becomes second -1, then day -1 with 86399 s left,
    // giving 1969-12-31T23:59:59Z. Truncating would give midnight of the next day.
    const auto seconds = date::floor<Seconds>(std::clamp(moment, firstWritable, lastWritable));
    const auto day = date::floor<date::days>(seconds);
    const date::year_month_day ymd{day};
    const date::hh_mm_ss<Seconds> time{seconds - day};
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return buffer;
}

std::optional<TimePoint> parseDate(std::string_view text)
{
    // YYYY-MM-DDTHH:MM:SSZ
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':'
        || text[19] != 'Z')
        return std::nullopt;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!readDigits(text, 0, 4, year) || !readDigits(text, 5, 2, month) || !readDigits(text, 8, 2, day)
        || !readDigits(text, 11, 2, hour) || !readDigits(text, 14, 2, minute) || !readDigits(text, 17, 2, second))
        return std::nullopt;
    // Only upper bounds are needed, as readDigits cannot yield a negative. A leap second written
    // as 60 is refused.
    if (hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const date::year_month_day ymd{date::year{year}, date::month{static_cast<unsigned>(month)},
                                   date::day{static_cast<unsigned>(day)}};
    // Checks the day against its month and year: 2024-02-29 passes, 2025-02-29 and month 13 do
    // not. It has to come before sys_days, which needs a valid date.
    if (!ymd.ok())
        return std::nullopt;
    const auto moment =
        date::sys_days{ymd} + std::chrono::hours(hour) + std::chrono::minutes(minute) + std::chrono::seconds(second);
    return std::chrono::time_point_cast<Millis>(moment);
}

} // namespace quellora::json
