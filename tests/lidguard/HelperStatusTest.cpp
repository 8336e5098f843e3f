/*
 * Formats four pairs of helper state and reason and compares each result with a text fixture under
 * lidguard/, byte for byte. The remaining arguments are the same in the four cases, so a
 * difference between the outputs comes from the state and the reason.
 */
#include "parts/HelperStatus.h"

#include "support/Fixtures.h"

#include <gtest/gtest.h>

namespace quellora::lidguard {
namespace {

// The status reports the application reads are exactly the shared examples.
TEST(HelperStatusTest, WritesTheSharedExamples)
{
    struct Case {
        const char* fixture;
        HelperState state;
        HelperReason reason;
    };
    for (const Case& c : {Case{"helper-status-holding.txt", HelperState::holding, HelperReason::request},
                          Case{"helper-status-low-battery.txt", HelperState::stopped, HelperReason::lowBattery},
                          Case{"helper-status-too-hot.txt", HelperState::stopped, HelperReason::tooHot},
                          Case{"helper-status-lock-failed.txt", HelperState::failed, HelperReason::lockFailed}}) {
        // The fraction .125 is exact in a double, so the expected text does not hang on rounding.
        EXPECT_EQ(formatHelperStatus(c.state, c.reason, 4321, 1765891234.125, "6b1e3c8a-1f2d-4c5b-9a7e-0d4f2e6c8b91"),
                  quellora::testing::readFixture(std::string("lidguard/") + c.fixture))
            << c.fixture;
    }
}

} // namespace
} // namespace quellora::lidguard
