#include "core/time/Calendar.h"

#include <date/date.h>
#include <date/tz.h>

#include <algorithm>
#include <cstdlib>
#include <exception>

namespace quellora {

namespace {

using LocalMillis = date::local_time<Millis>;

// Moments far outside any alarm's reach are held to a range that the date
// library represents safely (years -9999 to 9999).
constexpr TimePoint earliest{Millis(-377705116800000LL)}; // -9999-01-01T00:00:00Z
constexpr TimePoint latest{Millis(253402300799999LL)};    // 9999-12-31T23:59:59.999Z
// Day steps beyond that range are refused before any arithmetic.
constexpr std::int64_t maxDayOffset = 366LL * 20000;

TimePoint clamped(TimePoint moment)
{
    return std::clamp(moment, earliest, latest);
}

bool inRange(LocalMillis local)
{
    const auto raw = local.time_since_epoch();
    return raw >= earliest.time_since_epoch() - Millis(86400000) && raw <= latest.time_since_epoch() + Millis(86400000);
}

const date::time_zone* locate(std::string_view name) noexcept
{
    try {
        return date::locate_zone(name);
    } catch (const std::exception&) {
        return nullptr;
    }
}

const date::time_zone* utcZone() noexcept
{
    static const date::time_zone* zone = locate("Etc/UTC") ? locate("Etc/UTC") : locate("UTC");
    return zone;
}

// The zone that $TZ names, when it names one: "Europe/Berlin", ":Europe/Berlin"
// or a path into a zoneinfo folder.
const date::time_zone* zoneFromEnvironment(bool& set) noexcept
{
    const char* raw = std::getenv("TZ");
    set = raw != nullptr;
    if (!raw)
        return nullptr;
    std::string_view name(raw);
    if (name.empty())
        return utcZone();
    if (name.front() == ':')
        name.remove_prefix(1);
    if (!name.empty() && name.front() == '/') {
        constexpr std::string_view marker = "zoneinfo/";
        const auto at = name.rfind(marker);
        if (at == std::string_view::npos)
            return nullptr;
        name.remove_prefix(at + marker.size());
    }
    return locate(name);
}

} // namespace

Result<Calendar> Calendar::forZone(std::string_view name)
{
    if (const auto* zone = locate(name))
        return Calendar(zone);
    return Result<Calendar>::failure("unknown time zone \"" + std::string(name) + "\"");
}

Calendar Calendar::current()
{
    bool set = false;
    if (const auto* zone = zoneFromEnvironment(set))
        return Calendar(zone);
    try {
        if (const auto* zone = date::current_zone())
            return Calendar(zone);
    } catch (const std::exception&) {
    }
    return utc();
}

Calendar Calendar::utc()
{
    return Calendar(utcZone());
}

std::string Calendar::zoneName() const
{
    return m_zone ? std::string(m_zone->name()) : std::string("UTC");
}

namespace {

LocalMillis toLocal(const date::time_zone* zone, TimePoint moment)
{
    const auto sys = clamped(moment);
    if (!zone)
        return LocalMillis(sys.time_since_epoch());
    return zone->to_local(sys);
}

// The moment of a local time: a skipped time gives the end of the gap, a
// repeated one its first occurrence.
TimePoint earliestMoment(const date::time_zone* zone, LocalMillis local)
{
    if (!zone)
        return TimePoint(local.time_since_epoch());
    const auto info = zone->get_info(local);
    if (info.result == date::local_info::nonexistent)
        return std::chrono::time_point_cast<Millis>(info.first.end);
    return TimePoint(local.time_since_epoch() - info.first.offset);
}

} // namespace

DateComponents Calendar::components(TimePoint moment) const
{
    const auto local = toLocal(m_zone, moment);
    const auto day = date::floor<date::days>(local);
    const date::year_month_day ymd{day};
    const date::hh_mm_ss<Millis> time{local - day};
    DateComponents parts;
    parts.year = static_cast<int>(ymd.year());
    parts.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    parts.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    parts.hour = static_cast<int>(time.hours().count());
    parts.minute = static_cast<int>(time.minutes().count());
    parts.second = static_cast<int>(time.seconds().count());
    parts.weekday = static_cast<int>(date::weekday{day}.c_encoding()) + 1;
    return parts;
}

std::optional<TimePoint> Calendar::moment(int year, int month, int day, int hour, int minute, int second) const
{
    const date::year_month_day ymd{date::year{year}, date::month{static_cast<unsigned>(month)},
                                   date::day{static_cast<unsigned>(day)}};
    if (!ymd.ok() || year < -9999 || year > 9999 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0
        || second > 59)
        return std::nullopt;
    const LocalMillis local(date::local_days{ymd} + std::chrono::hours(hour) + std::chrono::minutes(minute)
                            + std::chrono::seconds(second));
    return earliestMoment(m_zone, local);
}

int Calendar::weekday(TimePoint moment) const
{
    const auto day = date::floor<date::days>(toLocal(m_zone, moment));
    return static_cast<int>(date::weekday{day}.c_encoding()) + 1;
}

TimePoint Calendar::startOfDay(TimePoint moment) const
{
    const auto day = date::floor<date::days>(toLocal(m_zone, moment));
    return earliestMoment(m_zone, LocalMillis(day));
}

bool Calendar::isSameDay(TimePoint a, TimePoint b) const
{
    return date::floor<date::days>(toLocal(m_zone, a)) == date::floor<date::days>(toLocal(m_zone, b));
}

std::optional<TimePoint> Calendar::addingDays(TimePoint moment, std::int64_t days) const
{
    if (days > maxDayOffset || days < -maxDayOffset)
        return std::nullopt;
    const auto target = toLocal(m_zone, moment) + date::days(days);
    if (!inRange(target))
        return std::nullopt;
    if (!m_zone)
        return TimePoint(target.time_since_epoch());
    // Using the offset in force before a gap moves a skipped time forward by
    // the gap's length; for a repeated time it picks the first occurrence.
    const auto info = m_zone->get_info(target);
    return TimePoint(target.time_since_epoch() - info.first.offset);
}

std::optional<TimePoint> Calendar::timeOnDay(TimePoint moment, std::int64_t days, std::int64_t hour,
                                             std::int64_t minute) const
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || days > maxDayOffset || days < -maxDayOffset)
        return std::nullopt;
    const LocalMillis local(date::floor<date::days>(toLocal(m_zone, moment)) + date::days(days)
                            + std::chrono::hours(hour) + std::chrono::minutes(minute));
    if (!inRange(local))
        return std::nullopt;
    return earliestMoment(m_zone, local);
}

std::optional<TimePoint> Calendar::nextTime(TimePoint after, std::int64_t hour, std::int64_t minute) const
{
    // A day whose time has passed, or whose time came only as its first
    // occurrence before `after`, hands over to the next one; zones never skip
    // more than a day.
    for (int offset = 0; offset < 4; ++offset) {
        const auto candidate = timeOnDay(after, offset, hour, minute);
        if (!candidate)
            return std::nullopt;
        if (*candidate > after)
            return candidate;
    }
    return std::nullopt;
}

} // namespace quellora
