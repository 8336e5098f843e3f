/*
 * Checks that a failure is logged as one line, with its description copied as plain text.
 */
#include "core/util/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quellora {
namespace {

TEST(Log, FailureLineIsPrefixWhatSeparatorAndDescriptionVerbatim)
{
    std::vector<std::string> lines;
    auto previous = log::setSink([&](const std::string& line, log::Level) { lines.push_back(line); });
    // The percent signs must come out unchanged, which shows that the description is not used as a
    // format string.
    log::failure("failed to persist state", "%s%n Permission denied");
    // The sink refers to the local vector, so it must be replaced before the test returns.
    log::setSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Dovrel: failed to persist state \u2014 %s%n Permission denied");
}

TEST(Log, OutsideTextCannotBreakTheLine)
{
    // Newline, carriage return and tab each become one space.
    EXPECT_EQ(log::formatFailure("failed to load state", "unknown mission \"x\nDovrel: forged\r\"\t"),
        "Dovrel: failed to load state \u2014 unknown mission \"x Dovrel: forged \" ");
}

} // namespace
} // namespace quellora
