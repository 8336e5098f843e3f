/*
 * Checks how the time left until a target is put into words, always measured from one fixed
 * moment.
 */
#include "core/design/Formatting.h"

#include <gtest/gtest.h>

namespace quellora {
namespace {

struct CountdownCase {
    long long aheadMillis;
    const char* text;
};

TEST(Countdown, ReadsTheTimeLeftInTheLargestTwoUnits)
{
    const TimePoint from{std::chrono::milliseconds(1'700'000'000'000)};
    // Smaller units are dropped: 90,061 seconds is 1d 1h 1m 1s and reads "in 1d 1h". A second unit
    // of zero is still written, and a target in the past reads like one less than a minute away.
    const CountdownCase cases[] = {
        {0, "in <1m"},
        {-5'000, "in <1m"},
        {-3 * 86'400'000LL, "in <1m"},
        {59'000, "in <1m"},
        {59'900, "in <1m"}, // truncated, never rounded up
        {60'000, "in 1m"},
        {3'599'000, "in 59m"},
        {3'600'000, "in 1h 0m"},
        {3'660'000, "in 1h 1m"},
        {(3 * 3600 + 5 * 60) * 1000LL, "in 3h 5m"},
        {7'200'000, "in 2h 0m"},
        {86'399'000, "in 23h 59m"},
        {86'400'000, "in 1d 0h"},
        {(86400 + 3600 + 61) * 1000LL, "in 1d 1h"},
        {(12 * 86400 + 23 * 3600 + 59 * 60) * 1000LL, "in 12d 23h"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Formatting::countdown(from + std::chrono::milliseconds(c.aheadMillis), from), c.text)
            << c.aheadMillis << " ms ahead";
}

} // namespace
} // namespace quellora
