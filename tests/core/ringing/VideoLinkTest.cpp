// Reading a video id out of pasted links, and the service's fixed requests.
#include "core/ringing/VideoLink.h"
#include "core/ringing/VideoLinkExamples.h"
#include "core/ringing/VideoPlayerMessage.h"
#include "core/ringing/VideoService.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace quellora::testing {
namespace {

// Each entry of linksToTheVideo must yield this id, so a link to another video can't be added to
// that list without breaking the first test.
constexpr const char* linkVideoId = "dQw4w9WgXcQ";

TEST(VideoLink, AcceptedForms)
{
    for (const std::string_view link : videoLinkExamples::linksToTheVideo)
        EXPECT_EQ(videoIdFromLink(link), std::optional<std::string>(linkVideoId)) << link;
    // A hyphen and an underscore belong to the id and must not end it early.
    EXPECT_EQ(videoIdFromLink("https://youtu.be/a-b_C-d_E12"), std::optional<std::string>("a-b_C-d_E12"));
}

TEST(VideoLink, RejectedForms)
{
    for (const std::string_view text : videoLinkExamples::textsWithoutVideo)
        EXPECT_EQ(videoIdFromLink(text), std::nullopt) << text;
}

TEST(VideoLink, VideoIdRule)
{
    // An id has exactly eleven characters, so the same text with ten or twelve is refused below.
    EXPECT_TRUE(isVideoId(linkVideoId));
    EXPECT_TRUE(isVideoId("___________"));
    EXPECT_FALSE(isVideoId("dQw4w9WgXc"));
    EXPECT_FALSE(isVideoId("dQw4w9WgXcQQ"));
    // This one has the right length, so the quote alone must cause the refusal.
    EXPECT_FALSE(isVideoId("dQw4w9WgX'Q"));
    // The explicit length of 11 keeps the character after the NUL. Without it the string would end
    // after nine characters and be refused for its length instead.
    EXPECT_FALSE(isVideoId(std::string("dQw4w9WgX\0Q", 11)));
}

TEST(VideoService, TitleQueryCarriesTheWatchLinkOrNothing)
{
    const auto query = VideoService::titleQuery(linkVideoId);
    // The query is dereferenced from here on, so a missing one has to end the test.
    ASSERT_TRUE(query);
    EXPECT_EQ(query->path, "/oembed");
    ASSERT_EQ(query->parameters.size(), 2u);
    EXPECT_EQ(query->parameters[0].first, "url");
    // The watch link is held as plain text, with its colon, slashes and question mark not
    // percent-encoded.
    EXPECT_EQ(query->parameters[0].second,
              "https://" + std::string(VideoService::webHost()) + "/watch?v=" + linkVideoId);
    EXPECT_EQ(query->parameters[1], (std::pair<std::string, std::string>{"format", "json"}));
    // Text that goes on after a valid id gives no query at all, rather than one cut down to the
    // first eleven characters.
    EXPECT_EQ(VideoService::titleQuery("dQw4w9WgXcQ&x=1"), std::nullopt);
    EXPECT_EQ(VideoService::termsUrl(), "https://" + std::string(VideoService::webHost()) + "/t/terms");
}

TEST(VideoService, TitleOnlyFromAnObjectWithAStringTitle)
{
    // Tags in a title come back unchanged, neither stripped nor escaped.
    EXPECT_EQ(VideoService::titleFromAnswer(R"({"title":"Morning <b>song</b>","author_name":"x"})"),
              std::optional<std::string>("Morning <b>song</b>"));
    // Broken JSON, a wrong outer type and a title that isn't a string all end in the same empty
    // result, so a caller has one failure case to handle.
    for (const char* body :
         {"", "not json", R"(["title"])", R"({"title":7})", R"({"name":"x"})", R"({"title":null})", R"({"title":"cut)"})
        EXPECT_EQ(VideoService::titleFromAnswer(body), std::nullopt) << body;
}

TEST(VideoPlayerMessage, OnlyObjectsWithAnIntegerStateOrAnErrorCount)
{
    struct Case {
        const char* json;
        bool counts;
        std::optional<int> state;
        bool failed;
    };
    // An error counts by its presence, even when it is null, while a state counts only as an
    // integer that fits an int. 4294967297 is 2^32 + 1 and would turn into state 1 if it were
    // narrowed to 32 bits. An unusable state beside an error is dropped, but the message still
    // counts.
    const Case cases[] = {
        {R"({"state":1})", true, 1, false},
        {R"({"state":0})", true, 0, false},
        {R"({"state":-1})", true, -1, false},
        {R"({"state":3})", true, 3, false},
        {R"({"error":150})", true, std::nullopt, true},
        {R"({"error":null})", true, std::nullopt, true},
        {R"({"error":-1})", true, std::nullopt, true},
        {R"({"state":2,"error":5})", true, 2, true},
        {R"({"state":1.5,"error":5})", true, std::nullopt, true},
        {R"({"state":1.5})", false, std::nullopt, false},
        {R"({"state":"1"})", false, std::nullopt, false},
        {R"({"state":true})", false, std::nullopt, false},
        {R"({"state":4294967297})", false, std::nullopt, false},
        {R"({"State":1})", false, std::nullopt, false},
        {R"({})", false, std::nullopt, false},
        {R"([{"state":1}])", false, std::nullopt, false},
        {R"("state")", false, std::nullopt, false},
        {R"(1)", false, std::nullopt, false},
        {R"(null)", false, std::nullopt, false},
    };
    for (const auto& c : cases) {
        const auto message = VideoPlayerMessage::read(nlohmann::json::parse(c.json));
        // Stops at a mismatch, because the fields below are read through the optional.
        ASSERT_EQ(message.has_value(), c.counts) << c.json;
        if (!message)
            continue;
        EXPECT_EQ(message->state, c.state) << c.json;
        EXPECT_EQ(message->failed, c.failed) << c.json;
    }
}

} // namespace
} // namespace quellora::testing
