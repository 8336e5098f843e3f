/*
 * Checks how links and mail addresses are put together from a host, an address and texts that may
 * be missing or hold reserved characters. The builders taking explicit arguments return nothing
 * for a host or address they cannot use, while the ready-made links are checked by their fixed
 * parts. The system name placed in the mail comes from parsing os-release text.
 */
#include "core/shell/AppLinks.h"

#include <gtest/gtest.h>

namespace quellora {
namespace {

TEST(AppLinksTest, FixedAddressesUseTheConfiguredHostAndFixedPaths)
{
    // Asserted because the next lines dereference the optional.
    ASSERT_TRUE(links::updateFeed());
    EXPECT_EQ(links::updateFeed()->rfind("https://", 0), 0u);
    EXPECT_TRUE(links::updateFeed()->ends_with("/version.json"));
    EXPECT_TRUE(links::privacyPolicy().ends_with("/privacy"));
    EXPECT_TRUE(links::support().ends_with("/support"));
    EXPECT_EQ(&links::support(), &links::support()) << "created once";

    // An empty host, a space, or a slash or @ in the host gives no address, since those would
    // shift where the host ends.
    EXPECT_FALSE(links::webAddress("", "/x"));
    EXPECT_FALSE(links::webAddress("bad host", "/x"));
    EXPECT_FALSE(links::webAddress("evil.com/@x", "/x"));
    EXPECT_EQ(links::webAddress("dovrel.com", "/privacy"), "https://dovrel.com/privacy");
}

TEST(AppLinksTest, FeatureIdeaMailCarriesSubjectVersionAndSystem)
{
    // The three line breaks leave room to write above the version line. Slashes and parentheses
    // stay as they are, spaces become %20.
    const auto mail = links::featureIdeaMail("ideas@dovrel.com", std::string("1.4"), std::string("23"),
                                             "Debian GNU/Linux 12");
    ASSERT_TRUE(mail);
    EXPECT_EQ(*mail, "mailto:ideas@dovrel.com?subject=Quellora%20feature%20idea"
                     "&body=%0A%0A%0AQuellora%201.4%20(23),%20Debian%20GNU/Linux%2012");

    // A missing version or build shows as a question mark, so the mail can still be made.
    const auto unknown = links::featureIdeaMail("ideas@dovrel.com", std::nullopt, std::nullopt, "Fedora Linux 41");
    ASSERT_TRUE(unknown);
    EXPECT_NE(unknown->find("Quellora%20?%20(?),%20Fedora%20Linux%2041"), std::string::npos);

    EXPECT_FALSE(links::featureIdeaMail("not a mail", std::nullopt, std::nullopt, "Linux"));
    EXPECT_FALSE(links::featureIdeaMail("a@b@c", std::nullopt, std::nullopt, "Linux"));

    const auto built = links::featureIdea("Debian GNU/Linux 12");
    EXPECT_EQ(built.rfind("mailto:", 0), 0u);
    EXPECT_NE(built.find("subject=Quellora%20feature%20idea&body=%0A%0A%0AQuellora%20"), std::string::npos);
}

TEST(AppLinksTest, QueryValuesCannotBreakOutOfTheirField)
{
    // A bare plus is encoded too, because form decoding reads it as a space.
    EXPECT_EQ(links::encodeQueryValue("a&b=c#d+e f"), "a%26b%3Dc%23d%2Be%20f");
    EXPECT_EQ(links::encodeQueryValue("\u00E9"), "%C3%A9");
}

TEST(AppLinksTest, SystemTextFromOsRelease)
{
    // The name and version fields win over PRETTY_NAME, which keeps the code name out.
    EXPECT_EQ(links::systemTextFromOsRelease("PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
                                             "VERSION_ID=\"12\"\nID=debian\n"),
              "Debian GNU/Linux 12");
    EXPECT_EQ(links::systemTextFromOsRelease("NAME=Ubuntu\nVERSION_ID=\"24.04\"\n"), "Ubuntu 24.04");
    // Versions are cut to two parts: 3.19.1 becomes 3.19.
    EXPECT_EQ(links::systemTextFromOsRelease("NAME='Alpine Linux'\nVERSION_ID=3.19.1\n"), "Alpine Linux 3.19");
    EXPECT_EQ(links::systemTextFromOsRelease("# rolling\nNAME=\"Arch Linux\"\nBUILD_ID=rolling\n"), "Arch Linux");
    EXPECT_EQ(links::systemTextFromOsRelease(""), "Linux");
    EXPECT_EQ(links::parseOsRelease("NAME=\"A \\\"quoted\\\" name\"")["NAME"], "A \"quoted\" name");
}

} // namespace
} // namespace quellora
