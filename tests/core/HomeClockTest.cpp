/*
 * Checks the two light levels the home clock derives from an hour of the day, and how that hour is
 * read from a moment in a given zone.
 */
#include "core/design/HomeClock.h"

#include <date/tz.h>
#include <gtest/gtest.h>

namespace quellora {
namespace {

TEST(HomeClock, SkyFollowsTheReferenceCurves)
{
    struct Row {
        double hour, glow, day;
    };
    // The listed values fit a smoothstep, 3t² - 2t³. Glow rises from 5.0 to 6.5, so at 6.0 t is
    // 2/3 and the result is 0.7407. Day starts to rise at 6.5, once glow is full, and is back at 0
    // by 19.0, before glow fades, so day never exceeds glow in these rows.
    const Row rows[] = {
        {0.0, 0, 0},     {5.0, 0, 0},      {5.75, 0.5, 0},  {6.0, 0.7407, 0}, {6.5, 1, 0},
        {7.0, 1, 0.1562}, {7.5, 1, 0.5},    {8.5, 1, 1},     {12.0, 1, 1},     {18.0, 1, 0.5},
        {19.0, 1, 0},    {20.0, 0.5, 0},   {21.0, 0, 0},    {23.99, 0, 0},    {11.99, 1, 1},
    };
    for (const auto& row : rows) {
        const auto sky = HomeClock::sky(row.hour);
        EXPECT_NEAR(sky.glow, row.glow, 5e-5) << row.hour;
        EXPECT_NEAR(sky.day, row.day, 5e-5) << row.hour;
        EXPECT_LE(sky.day, sky.glow) << row.hour;
    }
}

TEST(HomeClock, SkyValuesCompareBothLevels)
{
    EXPECT_EQ((HomeClock::Sky{1, 0.5}), (HomeClock::Sky{1, 0.5}));
    EXPECT_NE((HomeClock::Sky{1, 0.5}), (HomeClock::Sky{1, 0.25}));
}

TEST(HomeClock, HourIgnoresSecondsAndFollowsTheZone)
{
    using namespace std::chrono;
    // 2024-03-05 07:45:59 UTC.
    const TimePoint moment = time_point_cast<milliseconds>(date::sys_days{date::year{2024} / 3 / 5} + 7h + 45min + 59s);
    EXPECT_DOUBLE_EQ(HomeClock::hour(moment, *date::locate_zone("UTC")), 7.75);
    // Kolkata is UTC+05:30: 13:15.
    EXPECT_DOUBLE_EQ(HomeClock::hour(moment, *date::locate_zone("Asia/Kolkata")), 13.25);
    // New York, winter time (UTC-5): 02:45.
    EXPECT_DOUBLE_EQ(HomeClock::hour(moment, *date::locate_zone("America/New_York")), 2.75);
    // Without a zone argument the hour depends on the machine, so only its range can be checked.
    const double local = HomeClock::hour(moment);
    EXPECT_GE(local, 0.0);
    EXPECT_LT(local, 24.0);
}

} // namespace
} // namespace quellora
