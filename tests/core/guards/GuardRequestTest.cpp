/*
 * Pins down the text of a guard request, byte for byte where the whole string matters and by
 * parsed value at the limits of its numbers. Heartbeats go in as whole milliseconds and come out
 * as seconds with a fraction. A change to member order, spacing or number format fails here.
 */
#include "core/guards/GuardRequest.h"

#include "support/Fixtures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quellora::testing {
namespace {

const GuardRequest sampleRequest{.pid = 4242,
                                 .uid = 1000,
                                 .heartbeat = TimePoint(Millis(1781596800250)),
                                 .sessionID = "0B5A7C3E-2F1D-4E8A-9C6B-7D4E3F2A1B0C"};

TEST(GuardRequestTest, IsOneCompactObjectOfTheFourMembers)
{
    EXPECT_EQ(
        encodeGuardRequest(sampleRequest),
        R"({"pid":4242,"uid":1000,"heartbeat":1781596800.25,"sessionID":"0B5A7C3E-2F1D-4E8A-9C6B-7D4E3F2A1B0C"})");
}

// The helper's tests read the same example: what the program writes must be
// exactly what the helper is tested to accept.
TEST(GuardRequestTest, MatchesTheSharedExampleRequest)
{
    const GuardRequest example{.pid = 4321,
                               .uid = 1000,
                               .heartbeat = TimePoint(Millis(1765891234125)),
                               .sessionID = "3F2504E0-4F89-41D3-9D0C-0305E82C3301"};
    std::string written = readFixture("lidguard/valid-compact.json");
    // The fixture file may end in a newline, which the encoder does not write.
    while (!written.empty() && written.back() == '\n')
        written.pop_back();
    EXPECT_EQ(encodeGuardRequest(example), written);
}

TEST(GuardRequestTest, KeepsTheHeartbeatsFractionAndTheFullRangeOfIds)
{
    // The pid is the largest signed 32-bit value; the uid lies above that range and would turn
    // negative if it passed through a signed 32-bit type.
    const GuardRequest request{
        .pid = 2147483647, .uid = 4294967294u, .heartbeat = TimePoint(Millis(1781596800001)), .sessionID = "X"};
    const auto parsed = nlohmann::json::parse(encodeGuardRequest(request));
    EXPECT_EQ(parsed["pid"].get<std::int64_t>(), 2147483647);
    EXPECT_EQ(parsed["uid"].get<std::int64_t>(), 4294967294LL);
    EXPECT_TRUE(parsed["heartbeat"].is_number_float());
    EXPECT_DOUBLE_EQ(parsed["heartbeat"].get<double>(), 1781596800.001);
}

} // namespace
} // namespace quellora::testing
