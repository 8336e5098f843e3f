/*
 * Follows a release notice from the feed's JSON to the decision whether to offer it. Decoding
 * refuses a document with a wrong or missing required value; isOffered() then compares the build
 * with the running one and the download address with the feed's. Checksum and signature may be
 * absent up to that point, and only isInstallable() demands them. The last test covers the address
 * parser on its own.
 */
#include "core/update/ReleaseNotice.h"
#include "core/update/WebAddress.h"

#include <gtest/gtest.h>

namespace quellora::update {
namespace {

constexpr const char* releaseFeed = "https://dovrel.com/version.json";
const std::string signatureText(86, 'A');

TEST(ReleaseNoticeTest, DecodesRequiredAndOptionalKeys)
{
    // A null signature reads as absent and an unknown key is ignored, so a feed can gain keys
    // without older readers refusing it.
    const auto notice = ReleaseNotice::decode(
        R"({"version":"1.5","build":4,"url":"https://dovrel.com/q-4.tar","sha256":"AB","sig":null,"extra":[1]})");
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->version, "1.5");
    EXPECT_EQ(notice->build, 4);
    EXPECT_EQ(notice->url, "https://dovrel.com/q-4.tar");
    EXPECT_EQ(notice->sha256, "AB");
    EXPECT_FALSE(notice->signature);
    EXPECT_EQ(ReleaseNotice::decode(notice->encode()), notice);
}

TEST(ReleaseNoticeTest, RefusesMalformedDocuments)
{
    // Values are not converted: a numeric version, a quoted build or a fractional build refuses
    // the whole document. 18446744073709551615 doesn't fit a signed 64-bit build and must not wrap
    // to -1. An optional key may be null or missing, but a wrong type there is refused too.
    for (const char* text : {
             "<html>update</html>",
             "[]",
             R"({"build":4,"url":"https://dovrel.com/a"})",
             R"({"version":1.5,"build":4,"url":"https://dovrel.com/a"})",
             R"({"version":"1.5","build":"4","url":"https://dovrel.com/a"})",
             R"({"version":"1.5","build":4.5,"url":"https://dovrel.com/a"})",
             R"({"version":"1.5","build":18446744073709551615,"url":"https://dovrel.com/a"})",
             R"({"version":"1.5","build":4})",
             R"({"version":"1.5","build":4,"url":"not an address"})",
             R"({"version":"1.5","build":4,"url":"https://user@dovrel.com/a"})",
             R"({"version":"1.5","build":4,"url":"https://dovrel.com/a","sha256":5})",
             R"({"version":"1.5","build":4,"url":"https://dovrel.com/a","sig":false})",
         })
        EXPECT_FALSE(ReleaseNotice::decode(text)) << text;
}

TEST(ReleaseNoticeTest, OffersOnlyNewerHttpsBuildsOnTheFeedsHost)
{
    struct Case {
        std::int64_t build;
        const char* url;
        std::int64_t running;
        bool offered;
    };
    // Hosts are compared whole and without regard to case, so a name that merely begins with
    // dovrel.com fails, as does another port. The build must be strictly greater than the running
    // one, which nothing can be when that is INT64_MAX.
    for (const auto& c : {
             Case{4, "https://dovrel.com/q.tar", 3, true},
             Case{4, "https://DOVREL.com/q.tar", 3, true},
             Case{3, "https://dovrel.com/q.tar", 3, false},
             Case{2, "https://dovrel.com/q.tar", 3, false},
             Case{4, "http://dovrel.com/q.tar", 3, false},
             Case{4, "https://dovrel.com.evil.example/q.tar", 3, false},
             Case{4, "https://dovrel.com:8443/q.tar", 3, false},
             Case{4, "ftp://dovrel.com/q.tar", 3, false},
             Case{INT64_MAX, "https://dovrel.com/q.tar", INT64_MAX, false},
         }) {
        const ReleaseNotice notice{"1.5", c.build, c.url, std::nullopt, std::nullopt};
        EXPECT_EQ(isOffered(notice, c.running, releaseFeed), c.offered) << c.url << " " << c.build;
    }
}

TEST(ReleaseNoticeTest, ShowsTheBuildOnlyForTheRunningVersion)
{
    const ReleaseNotice notice{"1.5", 37, "https://dovrel.com/q.tar", std::nullopt, std::nullopt};
    // With equal version texts only the build number tells the two releases apart, so it is added
    // just then.
    EXPECT_EQ(shownVersion(notice, std::string("1.5")), "1.5 (37)");
    EXPECT_EQ(shownVersion(notice, std::string("1.4")), "1.5");
    EXPECT_EQ(shownVersion(notice, std::nullopt), "1.5");
}

TEST(ReleaseNoticeTest, InstallableOnlyWithChecksumAndSignature)
{
    const std::string sha(64, 'F');
    // 86 characters and two padding signs make 88, the Base64 length of 64 bytes.
    const std::string sig = signatureText + "==";
    // The extra parentheses are needed: the preprocessor would otherwise split the macro argument
    // at the commas inside the braces.
    EXPECT_TRUE((ReleaseNotice{"1", 2, "https://a/b", sha, sig}.isInstallable()));
    EXPECT_FALSE((ReleaseNotice{"1", 2, "https://a/b", std::nullopt, sig}.isInstallable()));
    EXPECT_FALSE((ReleaseNotice{"1", 2, "https://a/b", sha, std::nullopt}.isInstallable()));
    EXPECT_FALSE((ReleaseNotice{"1", 2, "https://a/b", sha.substr(1), sig}.isInstallable()));
    EXPECT_FALSE((ReleaseNotice{"1", 2, "https://a/b", sha, "AAAA"}.isInstallable()));
}

TEST(WebAddressTest, SplitsSchemeHostAndPort)
{
    // Scheme and host come out in lower case, and the port stays text. Among the refused addresses
    // are an empty port, one above 65535, a user name before the host and a scheme that starts
    // with a digit.
    const auto address = WebAddress::parse("https://Dovrel.com:443/v.json?x#y");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->scheme, "https");
    EXPECT_EQ(address->host, "dovrel.com");
    EXPECT_EQ(address->port, "443");
    for (const char* bad : {"", "https://", "https:///x", "//dovrel.com/x", "https://a b/x", "https://a:/x",
                            "https://a:99999999/x", "https://a@b/x", "1http://a/x"})
        EXPECT_FALSE(WebAddress::parse(bad)) << bad;
}

} // namespace
} // namespace quellora::update
