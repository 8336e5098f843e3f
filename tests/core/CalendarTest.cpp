#include "support/Calendars.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace quellora;
using namespace quellora::testing;

TEST(Calendar, ComponentsFollowTheZone)
{
    // 2025-03-09 23:30 in New York is already 10 March in UTC.
    const auto moment = utc("2025-03-10T03:30:00Z");
    const auto parts = newYork().components(moment);
    EXPECT_EQ(parts.year, 2025);
    EXPECT_EQ(parts.month, 3);
    EXPECT_EQ(parts.day, 9);
    EXPECT_EQ(parts.hour, 23);
    EXPECT_EQ(parts.minute, 30);
    EXPECT_EQ(parts.second, 0);
    EXPECT_EQ(parts.weekday, 1); // Sunday
    EXPECT_EQ(Calendar::utc().components(moment).weekday, 2); // Monday
    EXPECT_EQ(berlin().weekday(utc("2025-03-15T12:00:00Z")), 7); // Saturday
}

TEST(Calendar, UnknownZoneIsAnError)
{
    EXPECT_FALSE(Calendar::forZone("Mars/Olympus_Mons").ok());
    EXPECT_EQ(berlin().zoneName(), "Europe/Berlin");
}

TEST(Calendar, CurrentZoneIsReadAfreshFromTZ)
{
    const char* saved = std::getenv("TZ");
    const std::string previous = saved ? saved : "";
    ::setenv("TZ", "America/New_York", 1);
    EXPECT_EQ(Calendar::current().zoneName(), "America/New_York");
    ::setenv("TZ", ":Europe/Berlin", 1);
    EXPECT_EQ(Calendar::current().zoneName(), "Europe/Berlin");
    ::setenv("TZ", "/usr/share/zoneinfo/Asia/Tokyo", 1);
    EXPECT_EQ(Calendar::current().zoneName(), "Asia/Tokyo");
    if (saved)
        ::setenv("TZ", previous.c_str(), 1);
    else
        ::unsetenv("TZ");
}

TEST(Calendar, StartOfDayAndSameDay)
{
    const auto cal = berlin();
    EXPECT_EQ(cal.startOfDay(utc("2025-03-30T20:00:00Z")), utc("2025-03-29T23:00:00Z"));
    EXPECT_EQ(cal.startOfDay(utc("2025-03-31T12:00:00Z")), utc("2025-03-30T22:00:00Z"));
    EXPECT_TRUE(cal.isSameDay(utc("2025-03-29T23:00:00Z"), utc("2025-03-30T21:59:59Z")));
    EXPECT_FALSE(cal.isSameDay(utc("2025-03-29T22:59:59Z"), utc("2025-03-29T23:00:00Z")));
    // Where the clocks jump over midnight the day starts at the end of the gap.
    const auto santiago = zone("America/Santiago"); // 2024-09-08 00:00 -> 01:00
    EXPECT_EQ(santiago.startOfDay(utc("2024-09-08T15:00:00Z")), utc("2024-09-08T04:00:00Z"));
}

TEST(Calendar, AddingDaysKeepsTheWallClockTime)
{
    const auto cal = berlin();
    // Across spring forward: 07:00 CET + 1 day = 07:00 CEST.
    EXPECT_EQ(cal.addingDays(local(cal, 2025, 3, 29, 7), 1), local(cal, 2025, 3, 30, 7));
    EXPECT_EQ(*cal.addingDays(local(cal, 2025, 3, 29, 7), 1) - local(cal, 2025, 3, 29, 7), std::chrono::hours(23));
    EXPECT_EQ(cal.addingDays(local(cal, 2025, 10, 27, 7), -1), local(cal, 2025, 10, 26, 7));
    // A skipped target time moves forward by the gap, staying on that day.
    EXPECT_EQ(cal.addingDays(local(cal, 2025, 3, 29, 2, 30), 1), utc("2025-03-30T01:30:00Z")); // 03:30 CEST
    // A repeated target time takes the first occurrence.
    EXPECT_EQ(cal.addingDays(local(cal, 2025, 10, 25, 2, 30), 1), utc("2025-10-26T00:30:00Z"));
}

TEST(Calendar, NextTimeIsStrictlyAfter)
{
    const auto cal = newYork();
    EXPECT_EQ(cal.nextTime(local(cal, 2025, 6, 2, 6, 59, 59), 7, 0), local(cal, 2025, 6, 2, 7));
    EXPECT_EQ(cal.nextTime(local(cal, 2025, 6, 2, 7), 7, 0), local(cal, 2025, 6, 3, 7));
    EXPECT_EQ(cal.nextTime(local(cal, 2025, 6, 2, 23, 59), 0, 0), local(cal, 2025, 6, 3, 0));
    EXPECT_FALSE(cal.nextTime(local(cal, 2025, 6, 2), 24, 0).has_value());
    EXPECT_FALSE(cal.nextTime(local(cal, 2025, 6, 2), 7, 60).has_value());
    EXPECT_FALSE(cal.nextTime(local(cal, 2025, 6, 2), -1, 0).has_value());
}

TEST(Calendar, NextTimeOverDaylightSavingChanges)
{
    struct Case {
        const char* zone;
        const char* after;
        int hour;
        int minute;
        const char* expected;
    };
    const Case cases[] = {
        // Skipped times give the first moment after the jump.
        {"Europe/Berlin", "2025-03-29T23:00:00Z", 2, 30, "2025-03-30T01:00:00Z"},     // 03:00 CEST
        {"Europe/Berlin", "2025-03-29T23:00:00Z", 2, 0, "2025-03-30T01:00:00Z"},      // 02:00 is skipped too
        {"Europe/Berlin", "2025-03-29T23:00:00Z", 3, 0, "2025-03-30T01:00:00Z"},      // 03:00 itself exists
        {"America/New_York", "2025-03-09T05:00:00Z", 2, 30, "2025-03-09T07:00:00Z"}, // 03:00 EDT
        // The day after a skipped day has the time again.
        {"America/New_York", "2025-03-09T07:00:00Z", 2, 30, "2025-03-10T06:30:00Z"},
        // Repeated times count at their first occurrence only.
        {"Europe/Berlin", "2025-10-25T22:00:00Z", 2, 30, "2025-10-26T00:30:00Z"},     // 02:30 CEST
        {"Europe/Berlin", "2025-10-26T00:30:00Z", 2, 30, "2025-10-27T01:30:00Z"},     // not the second 02:30
        {"America/New_York", "2025-11-02T04:00:00Z", 1, 30, "2025-11-02T05:30:00Z"}, // 01:30 EDT
        {"America/New_York", "2025-11-02T06:00:00Z", 1, 30, "2025-11-03T06:30:00Z"}, // between the two
        // Ordinary times on change days sit at their new offsets.
        {"Europe/Berlin", "2025-03-29T23:00:00Z", 7, 0, "2025-03-30T05:00:00Z"},
        {"America/New_York", "2025-11-01T12:00:00Z", 7, 0, "2025-11-02T12:00:00Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " after " + c.after);
        EXPECT_EQ(zone(c.zone).nextTime(utc(c.after), c.hour, c.minute), utc(c.expected));
    }
}

TEST(Calendar, MomentOfLocalTime)
{
    const auto cal = berlin();
    EXPECT_EQ(cal.moment(2025, 3, 30, 2, 30), utc("2025-03-30T01:00:00Z"));
    EXPECT_EQ(cal.moment(2025, 10, 26, 2, 30), utc("2025-10-26T00:30:00Z"));
    EXPECT_FALSE(cal.moment(2025, 2, 29).has_value());
    EXPECT_FALSE(cal.moment(2025, 13, 1).has_value());
}
