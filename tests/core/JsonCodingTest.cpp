/*
 * Pins down the text forms that stored data relies on: JSON values, dates, identifiers and Base64.
 * Most tests run a table of accepted and refused inputs, because the readers are meant to be
 * strict and report failure through a status or an empty result. The JSON tests go through a small
 * record whose decoder chains field reads on one reader and asks for the status once at the end.
 */
#include "core/json/JsonDate.h"
#include "core/json/JsonReader.h"
#include "core/util/Base64.h"
#include "core/util/Uuid.h"
#include "support/Calendars.h"

#include <gtest/gtest.h>

#include <set>

using namespace quellora;
using quellora::json::Json;

namespace {

struct Record {
    std::int64_t count = 0;
    std::optional<std::string> name;
    std::optional<double> level;
};

// Reads can be chained without a check after each one, since the reader keeps the first failure
// and status() returns it. On failure out may be partly filled, so callers look at the status
// first.
Status decodeRecord(const Json& value, Record& out)
{
    auto reader = json::ObjectReader::open(value, "record");
    reader.required("count", out.count).optional("name", out.name).optional("level", out.level);
    return reader.status();
}

} // namespace

TEST(JsonReader, TypesAreExact)
{
    struct Case {
        const char* text;
        bool ok;
    };
    // For an optional key null means the same as absent, but a required key refuses it. Unknown
    // keys are ignored, and booleans or quoted numbers are not converted. 18446744073709551615 is
    // 2^64 - 1, beyond the signed 64-bit range, and 1e300 is whole but far too large as well.
    const Case cases[] = {
        {R"({"count": 3})", true},
        {R"({"count": -3, "name": "x", "level": 1})", true}, // an integer reads as a Double
        {R"({"count": 3.0})", true},                       // a whole number written with a point
        {R"({"count": 3, "name": null, "level": null})", true},
        {R"({"count": 3, "unknown": [1, {"deep": true}]})", true},
        {R"({"count": 3.5})", false},
        {R"({"count": "3"})", false},
        {R"({"count": true})", false},
        {R"({"count": null})", false},
        {R"({"count": 18446744073709551615})", false},
        {R"({"count": 1e300})", false},
        {R"({"name": "x"})", false},
        {R"({"count": 3, "name": 5})", false},
        {R"({"count": 3, "level": true})", false},
        {R"({"count": 3, "level": "0.5"})", false},
        {R"([{"count": 3}])", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Record record;
        EXPECT_EQ(decodeRecord(Json::parse(c.text), record).ok(), c.ok);
    }
}

TEST(JsonReader, FailuresNameThePathAndStopAtTheFirst)
{
    Record record;
    auto status = decodeRecord(Json::parse(R"({"count": 1.5, "name": 7})"), record);
    ASSERT_FALSE(status.ok());
    // Both fields are wrong here, yet only count is reported, as it is read first.
    EXPECT_EQ(status.message(), "record.count: expected an integer, found a fraction");
    status = decodeRecord(Json::parse(R"({"name": "x"})"), record);
    EXPECT_EQ(status.message(), "record.count: required key is missing");

    std::vector<std::string> names;
    status = json::decode(Json::parse(R"(["a", 2])"), names, "names");
    EXPECT_EQ(status.message(), "names[1]: expected a string, found number");
}

TEST(JsonReader, ParseNeverThrows)
{
    EXPECT_FALSE(json::parse("{").ok());
    EXPECT_FALSE(json::parse("").ok());
    EXPECT_FALSE(json::parse("\"\xff\"").ok()); // invalid UTF-8
    EXPECT_TRUE(json::parse(" {\"a\": [1, 2]} ").ok());
}

TEST(JsonDate, WritesWholeSecondsInUtc)
{
    using quellora::testing::utc;
    EXPECT_EQ(json::formatDate(TimePoint(Millis(1741500000000))), "2025-03-09T06:00:00Z");
    // A fraction is dropped, also before 1970.
    EXPECT_EQ(json::formatDate(TimePoint(Millis(1741500000999))), "2025-03-09T06:00:00Z");
    // The value is rounded down, not towards zero: -1 ms belongs to the last second of 1969, while
    // cutting towards zero would give 1970-01-01T00:00:00Z.
    EXPECT_EQ(json::formatDate(TimePoint(Millis(-1))), "1969-12-31T23:59:59Z");
    EXPECT_EQ(json::formatDate(TimePoint(Millis(0))), "1970-01-01T00:00:00Z");
}

TEST(JsonDate, ReadsOnlyTheWrittenForm)
{
    EXPECT_EQ(json::parseDate("2025-03-09T06:00:00Z"), TimePoint(Millis(1741500000000)));
    EXPECT_EQ(json::parseDate("2024-02-29T23:59:59Z"), TimePoint(Millis(1709251199000)));
    // Several of these have the right length and shape, so the parts must be checked too: 2025 has
    // no 29 February, hour 24 and second 60 are out of range, and a sign cannot stand in for a
    // digit.
    for (const char* bad : {"2025-03-09T06:00:00.5Z", "2025-03-09T06:00:00", "2025-03-09T06:00:00+01:00",
             "2025-03-09 06:00:00Z", "2025-03-09t06:00:00z", "2025-02-29T06:00:00Z", "2025-13-01T06:00:00Z",
             "2025-03-09T24:00:00Z", "2025-03-09T06:60:00Z", "2025-03-09T06:00:60Z", "+025-03-09T06:00:00Z",
             "2025-03-09", ""}) {
        EXPECT_FALSE(json::parseDate(bad).has_value()) << bad;
    }
}

TEST(Uuid, GeneratesUpperCaseVersion4)
{
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const auto text = Uuid::generate().toString();
        ASSERT_EQ(text.size(), 36u);
        // Index 14 opens the third group, after 8 + 1 + 4 + 1 characters, and holds the version.
        // Index 19 opens the fourth, where the two top bits are fixed at 10, which leaves 8, 9, A
        // or B.
        EXPECT_EQ(text[14], '4');
        EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos);
        EXPECT_EQ(text.find_first_of("abcdef"), std::string::npos);
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(Uuid, ParsesEitherCaseAndRoundTrips)
{
    const auto id = Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(id->toString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(Uuid::parse(id->toString()), id);
    for (const char* bad : {"E621E1F8C36C495A93FC0C247A3E6E5F", "E621E1F8-C36C-495A-93FC-0C247A3E6E5",
             "E621E1F8-C36C-495A-93FC-0C247A3E6E5FF", "G621E1F8-C36C-495A-93FC-0C247A3E6E5F",
             "E621E1F8_C36C-495A-93FC-0C247A3E6E5F", "{E621E1F8-C36C-495A-93FC-0C247A3E6E5}"}) {
        EXPECT_FALSE(Uuid::parse(bad).has_value()) << bad;
    }
}

TEST(Base64, RoundTripsAndRejectsNonStandardText)
{
    // One, two and three bytes cover both padding lengths and none. The last row yields + and /,
    // the two characters in which the standard alphabet differs from the URL form.
    const std::pair<ByteArray, std::string> known[] = {
        {{}, ""},
        {{'f'}, "Zg=="},
        {{'f', 'o'}, "Zm8="},
        {{'f', 'o', 'o'}, "Zm9v"},
        {{0xFB, 0xFF, 0x00, 0x3E}, "+/8APg=="},
    };
    for (const auto& [bytes, text] : known) {
        EXPECT_EQ(base64Encode(bytes), text);
        EXPECT_EQ(base64Decode(text), bytes);
    }
    ByteArray all;
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<std::uint8_t>(i));
    // 256 leaves a remainder of 1 when divided by 3, so this covers every byte value and a padded
    // ending.
    EXPECT_EQ(base64Decode(base64Encode(all)), all);
    for (const char* bad : {"Zg", "Zg=", "Z===", "Zm9v\n", "Zm-v", "Zm_v", "Zg==Zg==", "=Zg="})
        EXPECT_FALSE(base64Decode(bad).has_value()) << bad;
}
