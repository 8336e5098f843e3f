#include "core/time/UserCalendar.h"

#include "support/Calendars.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

using namespace quellora;
using namespace quellora::testing;
using namespace std::chrono_literals;

namespace {

// A zone reader that counts its readings and answers with a zone a test sets.
struct CountingReader {
    int reads = 0;
    Calendar zone = berlin();
    UserCalendar::Reader reader()
    {
        return [this] {
            ++reads;
            return zone;
        };
    }
};

} // namespace

TEST(UserCalendar, ReadsTheZoneAtMostOnceAMinuteUnlessToldItChanged)
{
    VirtualTime time(utc("2025-06-01T08:00:00Z"));
    CountingReader zone;
    UserCalendar calendar(time, zone.reader());

    EXPECT_EQ(calendar.calendar(), berlin());
    // A scheduler pass every 5 seconds for just under a minute reads nothing more.
    zone.zone = newYork();
    for (int pass = 0; pass < 11; ++pass) {
        time.advance(5s);
        EXPECT_EQ(calendar.source()(), berlin());
    }
    EXPECT_EQ(zone.reads, 1);

    // A minute after the last reading the new zone shows even unreported.
    time.advance(5s);
    EXPECT_EQ(calendar.calendar(), newYork());
    EXPECT_EQ(zone.reads, 2);

    // A reported change shows at once.
    zone.zone = berlin();
    time.advance(1s);
    calendar.zoneMayHaveChanged();
    EXPECT_EQ(calendar.calendar(), berlin());
    EXPECT_EQ(zone.reads, 3);
}

TEST(UserCalendar, AClockSetBackReadsTheZoneAgain)
{
    VirtualTime time(utc("2025-06-01T08:00:00Z"));
    CountingReader zone;
    UserCalendar calendar(time, zone.reader());
    calendar.calendar();
    zone.zone = newYork();
    // Ten seconds back: how long ago the zone was read is unknown now.
    time.jumpTo(utc("2025-06-01T07:59:50Z"));
    EXPECT_EQ(calendar.calendar(), newYork());
    EXPECT_EQ(zone.reads, 2);
}
