/*
 * Runs the update group of the self test with its standard setup and with two altered ones, and
 * expects the same eleven lines in the same order each time. A different feed address must fail
 * just the last line, while a site that never answers must fail the first one without ending the
 * group early.
 */
#include "app/selftest/UpdateChecks.h"

#include "CapturedCheckLines.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quellora::app::selftest {
namespace {

using namespace std::chrono_literals;

const std::vector<std::string> updateDescriptions{
    "a newer build on the site is announced, with its version and its download",
    "the site is not asked again within a day",
    "the site is asked again the next day",
    "asking by hand asks at once",
    "an unreachable site changes nothing: the announced update stays",
    "the same build is no news, and the site has answered",
    "a download on another site than ours is never offered",
    "a download that is not https is never offered",
    "an answer that is not the expected file is ignored",
    "a copy with no site of its own never asks anyone",
    "the update check asks our own site",
};

TEST(UpdateChecksTest, ElevenLinesInOrderAllPassing)
{
    checklines::CapturedCheckLines captured;
    updateChecks(captured.check(), standardUpdateCheckSetup());
    EXPECT_EQ(captured.descriptions(), updateDescriptions);
    EXPECT_EQ(captured.failed(), std::vector<std::string>{});
}

TEST(UpdateChecksTest, AFeedOtherThanOursFailsTheLastLine)
{
    // Each test alters its own copy, so the standard setup stays as it is for the others.
    auto setup = standardUpdateCheckSetup();
    setup.ourFeed = "https://elsewhere.test/version.json";
    checklines::CapturedCheckLines captured;
    updateChecks(captured.check(), setup);
    EXPECT_EQ(captured.descriptions(), updateDescriptions);
    EXPECT_EQ(captured.failed(), std::vector<std::string>{"the update check asks our own site"});
}

TEST(UpdateChecksTest, ASiteThatNeverAnswersFailsWithinTheTimeLimitAndTheGroupGoesOn)
{
    auto setup = standardUpdateCheckSetup();
    setup.siteAnswers = false;
    // A short limit keeps the waiting small: even one full wait for each of the eleven lines would
    // add up to 0.55 s, far below the 30 s allowed below.
    setup.stepLimit = 50ms;
    checklines::CapturedCheckLines captured;
    const auto started = std::chrono::steady_clock::now();
    updateChecks(captured.check(), setup);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
    EXPECT_EQ(captured.descriptions(), updateDescriptions);
    // Calling front() on an empty vector is undefined, so the test has to stop here if nothing was
    // captured.
    ASSERT_FALSE(captured.lines.empty());
    // Only the first result is pinned down; how the later lines turn out with a silent site is
    // left open.
    EXPECT_FALSE(captured.lines.front().passed);
}

} // namespace
} // namespace quellora::app::selftest
