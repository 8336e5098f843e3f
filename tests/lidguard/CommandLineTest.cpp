/*
 * Checks how the helper's arguments become a request path and a numeric user id, by running tables
 * of accepted and refused input through the two parsing functions.
 */
#include "parts/CommandLine.h"

#include <gtest/gtest.h>

namespace quellora::lidguard {
namespace {

TEST(CommandLineTest, ParsesUserIdsAsTheHelperAcceptsThem)
{
    // The range is that of 32 unsigned bits: 4294967295 passes and 4294967296 is refused, not
    // wrapped to 0. A minus sign passes only before zero, so "-1" can't turn into the largest id.
    const std::vector<std::pair<std::string, std::optional<std::uint32_t>>> cases = {
        {"501", 501u},
        {"+501", 501u},
        {"-0", 0u},
        {"-000", 0u},
        {"0", 0u},
        {"4294967295", 4294967295u},
        {"00501", 501u},
        {"-1", std::nullopt},
        {"501a", std::nullopt},
        {"4294967296", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {" 501", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parseUid(text), expected) << '"' << text << '"';
}

TEST(CommandLineTest, TakesTheFirstOfEachFlagAnywhere)
{
    const auto parsed = parseCommandLine({"helper", "x", "--uid", "+7", "--request", "/a", "--request", "/b"});
    // Stops the test here on failure, as the lines below dereference the result.
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->requestPath, "/a");
    EXPECT_EQ(parsed->uid, 7u);

    // Both flags are required, each with a value: a flag in last place has none, and an empty user
    // id is refused like a missing one.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {},
             {"helper"},
             {"helper", "--uid", "7"},
             {"helper", "--uid", "7", "--request"},
             {"helper", "--request", "/a"},
             {"helper", "--request", "/a", "--uid"},
             {"helper", "--request", "/a", "--uid", ""},
             {"helper", "--request", "/a", "--uid", "-1"},
         })
        EXPECT_FALSE(parseCommandLine(bad)) << bad.size();
}

} // namespace
} // namespace quellora::lidguard
