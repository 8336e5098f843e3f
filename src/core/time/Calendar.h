#pragma once

#include "core/ports/Clock.h"
#include "core/util/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace date {
class time_zone;
}

namespace quellora {

// The local reading of a moment in a calendar's time zone.
struct DateComponents {
    int year = 0;
    int month = 0;   // 1-12
    int day = 0;     // 1-31
    int hour = 0;    // 0-23
    int minute = 0;  // 0-59
    int second = 0;  // 0-59
    int weekday = 1; // 1 Sunday, 2 Monday, ..., 7 Saturday
};

// The Gregorian calendar in one time zone (IANA tz database, system tzdata).
// A cheap value: copies share the zone, which lives as long as the process.
// Wall-clock times are the user's: callers pass the user's current calendar,
// read afresh at each step that needs it (Calendar::current()).
class Calendar {
public:
    // The zone named `name` ("Europe/Berlin"); an error for an unknown name.
    static Result<Calendar> forZone(std::string_view name);
    // The user's zone as it is right now: $TZ when it names a zone, else the
    // system zone (/etc/localtime), else UTC.
    static Calendar current();
    static Calendar utc();

    std::string zoneName() const;

    DateComponents components(TimePoint moment) const;
    // The moment of a local date and time (a skipped time gives the end of
    // the gap, a repeated one its first occurrence); absent for an invalid date.
    std::optional<TimePoint> moment(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) const;
    // 1 Sunday, 2 Monday, ..., 7 Saturday.
    int weekday(TimePoint moment) const;
    // The first moment of the local day of `moment`: local midnight, or the
    // end of the gap where the clocks jump over midnight.
    TimePoint startOfDay(TimePoint moment) const;
    bool isSameDay(TimePoint a, TimePoint b) const;

    // The same wall-clock time `days` calendar days later (or earlier). A time
    // that the target day skips moves forward by the length of the jump (02:30
    // becomes 03:30); a time that it repeats takes the first of the two. Absent
    // when the result cannot be represented.
    std::optional<TimePoint> addingDays(TimePoint moment, std::int64_t days) const;

    // The first moment strictly after `after` whose local time reads
    // hour:minute:00. A time that a day skips counts as the first moment after
    // the jump (02:30 on a spring-forward day gives 03:00); a time that a day
    // repeats counts only at its first occurrence. Absent when hour or minute is
    // out of range.
    std::optional<TimePoint> nextTime(TimePoint after, std::int64_t hour, std::int64_t minute) const;

    // The moment at which the local day `days` after the day of `moment` reads
    // hour:minute:00, with the rules of nextTime for skipped and repeated
    // times. Absent when hour or minute is out of range or the day cannot be
    // represented.
    std::optional<TimePoint> timeOnDay(TimePoint moment, std::int64_t days, std::int64_t hour,
        std::int64_t minute) const;

    bool operator==(const Calendar& other) const { return m_zone == other.m_zone; }

private:
    explicit Calendar(const date::time_zone* zone) : m_zone(zone) {}

    const date::time_zone* m_zone;
};

} // namespace quellora
