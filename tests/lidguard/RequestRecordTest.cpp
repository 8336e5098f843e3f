#include "parts/RequestRecord.h"

#include "support/Fixtures.h"

#include <gtest/gtest.h>

namespace quellora::lidguard {
namespace {

// The request files the application and the helper share: every valid-* file
// decodes to the same record, every invalid-* file to none.
TEST(RequestRecordTest, DecodesTheSharedFixturesStrictly)
{
    int seen = 0;
    for (const auto& file : quellora::testing::fixtureFiles("lidguard")) {
        if (file.extension() != ".json")
            continue;
        ++seen;
        const std::string name = file.filename().string();
        const std::optional<RequestRecord> record =
            parseRequestRecord(quellora::testing::readFixture("lidguard/" + name));
        if (name.rfind("valid-", 0) == 0) {
            ASSERT_TRUE(record) << name;
            EXPECT_EQ(record->pid, 4321) << name;
            EXPECT_EQ(record->uid, 1000u) << name;
            EXPECT_DOUBLE_EQ(record->heartbeat, 1765891234.125) << name;
            EXPECT_EQ(record->sessionID, "3F2504E0-4F89-41D3-9D0C-0305E82C3301") << name;
        } else {
            EXPECT_FALSE(record) << name;
        }
    }
    EXPECT_GE(seen, 10);
}

TEST(RequestRecordTest, RefusesWhatNoWriterProduces)
{
    const std::string head =
        R"({"pid":4321,"uid":1000,"heartbeat":1.5,"sessionID":"3F2504E0-4F89-41D3-9D0C-0305E82C3301")";
    ASSERT_TRUE(parseRequestRecord(head + "}"));
    for (const std::string& text : {
             head + R"(,"x":"a)" + std::string(300, 'b') + "\"}", // a string beyond the limit
             head + ",\"x\":\"tab\there\"}",                      // a raw control character
             head + R"(,"x":"\q"})",                              // an unknown escape
             head + R"(,"x":"\u12"})",                            // a short \u escape
             head + R"(,"x":[1]})",                               // an array as a further member
             head + R"(,"p\u0069d":7})",                          // the pid again, escaped
             head + R"(,"x":tru})",                               // a misspelt literal
             head + R"(,"x":-})",                                 // half a number
             head + R"(,"x":1.})",                                // a fraction without digits
             std::string(
                 R"({"pid":4321,"uid":4294967296,"heartbeat":1.5,"sessionID":"3F2504E0-4F89-41D3-9D0C-0305E82C3301"})"),
             std::string(
                 R"({"pid":2147483648,"uid":1,"heartbeat":1.5,"sessionID":"3F2504E0-4F89-41D3-9D0C-0305E82C3301"})"),
             std::string(
                 R"({"pid":4321,"uid":1000,"heartbeat":1.5,"sessionID":"3F2504E0-4F89-41D3-9D0C-0305E82C330"})"),
             std::string(
                 R"({"pid":4321,"uid":1000,"heartbeat":1.5,"sessionID":"3F2504E0X4F89-41D3-9D0C-0305E82C3301"})"),
             std::string(), std::string("{}"), std::string(5000, ' ') + head + "}", // longer than any record
         })
        EXPECT_FALSE(parseRequestRecord(text)) << text.substr(0, 120);
}

} // namespace
} // namespace quellora::lidguard
