/*
 * Picks from one forecast record the hours a view shows and the clothes to advise. The methods
 * read the hourly list and return new lists or entries, leaving the record unchanged. A starting
 * hour is looked up by its day offset and hour, not by its index, so a list with gaps is
 * tolerated. Both wear overloads gather the hours left before the evening limit and pass them to
 * one shared rule.
 */
#include "core/weather/WeatherInfo.h"

#include "core/time/Calendar.h"

#include <date/date.h>

#include <algorithm>
#include <array>
#include <iterator>

namespace quellora {

namespace {

// Advice covers the waking part of a day: hours from 22 o'clock on are left out.
constexpr std::int64_t adviceEndHour = 22;

// The lowest temperature picks exactly one garment, and the highest rain chance may add an
// umbrella after it. Hours of 14, 9 and 17 °C with rain chances of 10, 45 and 0 give a jacket and
// an umbrella.
std::vector<WeatherInfo::Wear> adviceFor(const std::vector<WeatherInfo::Hour>& hours)
{
    using Wear = WeatherInfo::Wear;
    // For an empty list the searches below would return end(), which must not be dereferenced.
    if (hours.empty())
        return {};
    const auto coldest = std::min_element(hours.begin(), hours.end(), [](const auto& a, const auto& b) {
                             return a.tempC < b.tempC;
                         })->tempC;
    const auto wettest = std::max_element(hours.begin(), hours.end(), [](const auto& a, const auto& b) {
                             return a.rainChance < b.rainChance;
                         })->rainChance;
    std::vector<Wear> advice;
    if (coldest < 8)
        advice.push_back(Wear::coat);
    else if (coldest < 15)
        advice.push_back(Wear::jacket);
    else if (coldest < 21)
        advice.push_back(Wear::light);
    else
        advice.push_back(Wear::tshirt);
    if (wettest >= 40)
        advice.push_back(Wear::umbrella);
    return advice;
}

// A count of days, so that a subtraction crosses month ends correctly: 1 March minus 28 February
// is 1 in a common year and 2 in a leap year.
date::sys_days civilDay(const DateComponents& parts)
{
    return date::sys_days(date::year(parts.year) / date::month(static_cast<unsigned>(parts.month))
                          / date::day(static_cast<unsigned>(parts.day)));
}

} // namespace

std::vector<WeatherInfo::Hour> WeatherInfo::today() const
{
    std::vector<Hour> first;
    std::copy_if(hours.begin(), hours.end(), std::back_inserter(first), [](const Hour& h) { return h.day == 0; });
    return first;
}

std::vector<WeatherInfo::Hour> WeatherInfo::slots(std::int64_t nowHour) const
{
    const auto entries = today();
    if (entries.empty())
        return {};
    const auto atHour = [&entries](std::int64_t hour) {
        return std::find_if(entries.begin(), entries.end(), [hour](const Hour& h) { return h.hour == hour; });
    };

    // Without an entry for nowHour the first one of the day stands in: it keeps its own hour and
    // rain chance, while the current values replace the rest.
    auto current = atHour(nowHour);
    Hour now = current != entries.end() ? *current : entries.front();
    now.tempC = tempC;
    now.code = code;
    now.isDay = isDay;

    constexpr std::size_t laterSlots = 3;
    constexpr std::array<std::int64_t, 4> moments{8, 12, 17, 20};
    std::vector<Hour> result{now};
    for (const auto moment : moments) {
        // With all entries present, nowHour 7 gives now, 8, 12 and 17; the list then holds four,
        // so 20 is skipped. A moment without an entry uses up no place.
        if (moment <= nowHour || result.size() > laterSlots)
            continue;
        if (auto entry = atHour(moment); entry != entries.end())
            result.push_back(*entry);
    }
    return result;
}

std::optional<WeatherInfo::Hour> WeatherInfo::hour(TimePoint at, TimePoint now, const Calendar& calendar) const
{
    const auto atParts = calendar.components(at);
    // Whole calendar days between the two local dates, so a day that the
    // clocks shorten or lengthen still counts as one.
    const auto dayOffset = (civilDay(atParts) - civilDay(calendar.components(now))).count();
    const auto entry = std::find_if(hours.begin(), hours.end(),
                                    [&](const Hour& h) { return h.day == dayOffset && h.hour == atParts.hour; });
    if (entry == hours.end())
        return std::nullopt;
    return *entry;
}

std::vector<WeatherInfo::Wear> WeatherInfo::wear(TimePoint from, TimePoint now, const Calendar& calendar) const
{
    const auto start = hour(from, now, calendar);
    if (!start)
        return {};
    std::vector<Hour> rest;
    // A start at 22 or 23 o'clock lets nothing through, and the empty list then yields no advice.
    std::copy_if(hours.begin(), hours.end(), std::back_inserter(rest), [&start](const Hour& h) {
        return h.day == start->day && h.hour >= start->hour && h.hour < adviceEndHour;
    });
    return adviceFor(rest);
}

std::vector<WeatherInfo::Wear> WeatherInfo::wear(std::int64_t nowHour) const
{
    std::vector<Hour> rest;
    for (const auto& h : today())
        if (h.hour >= nowHour && h.hour < adviceEndHour)
            rest.push_back(h);
    return adviceFor(rest);
}

std::vector<WeatherInfo::Hour> WeatherInfo::ahead(std::int64_t nowHour, std::int64_t count, std::int64_t step) const
{
    if (step < 1 || count < 1)
        return {};
    const auto start =
        std::find_if(hours.begin(), hours.end(), [nowHour](const Hour& h) { return h.day == 0 && h.hour == nowHour; });
    if (start == hours.end())
        return {};

    const auto stride = static_cast<std::uint64_t>(step);
    std::vector<Hour> strip;
    for (auto index = static_cast<std::uint64_t>(start - hours.begin());
         index < hours.size() && strip.size() < static_cast<std::uint64_t>(count); index += stride) {
        strip.push_back(hours[index]);
        // Comparing with the distance left, before index grows, keeps a huge step from wrapping
        // around. With 48 entries, start 40 and step 3, the strip takes 40, 43 and 46, then stops
        // because 3 >= 2.
        if (stride >= hours.size() - index)
            break;
    }
    // front() exists here: start lies inside the list and count is at least 1, so the loop has
    // added an entry.
    strip.front().tempC = tempC;
    strip.front().code = code;
    strip.front().isDay = isDay;
    return strip;
}

} // namespace quellora
