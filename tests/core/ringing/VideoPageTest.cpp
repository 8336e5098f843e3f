// The local player page: fixed markup and scripts, with the id only ever
// inside the script's string literals.
#include "core/ringing/VideoPage.h"

#include <gtest/gtest.h>

namespace quellora::testing {
namespace {

// The addresses contain slashes, so the page shows whether the settings are escaped as well as the
// id.
const VideoPageSettings pageSettings{"https://player.example/iframe_api", "https://nocookie.example",
                                     "https://app.example"};

// Steps on by one character after a hit, so overlapping matches count too: "aa" is found twice in
// "aaa".
std::size_t count(const std::string& text, std::string_view piece)
{
    std::size_t found = 0;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++found;
    return found;
}

// The search goes on behind the inserted text, so a replacement that contains the searched piece
// is not replaced again. The searched piece must not be empty, since it would then match at each
// position and the loop would never end.
std::string replaced(std::string text, std::string_view from, std::string_view to)
{
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TEST(VideoPage, CarriesTheIdTheSettingsAndTheMuteWish)
{
    const auto page = videoPlayerPage("dQw4w9WgXcQ", true, pageSettings);
    ASSERT_TRUE(page);
    // The quotes are part of the search, so both literals must hold the id and nothing else.
    EXPECT_EQ(count(*page, "'dQw4w9WgXcQ'"), 2u);
    EXPECT_NE(page->find("var wantMuted = true;"), std::string::npos);
    EXPECT_NE(page->find("api.src = 'https:\\u002F\\u002Fplayer.example\\u002Fiframe_api';"), std::string::npos);
    EXPECT_NE(page->find("host: 'https:\\u002F\\u002Fnocookie.example'"), std::string::npos);
    EXPECT_NE(page->find("origin: 'https:\\u002F\\u002Fapp.example'"), std::string::npos);
    // The try block lets the script run on where the yt message handler doesn't exist.
    EXPECT_NE(page->find("function tell(m) { try { webkit.messageHandlers.yt.postMessage(m); } catch (e) {} }"),
              std::string::npos);
    EXPECT_NE(page->find("<style>html,body{margin:0;height:100%;background:#000;overflow:hidden}#p{width:100%;"
                         "height:100%}</style>"),
              std::string::npos);
    EXPECT_NE(videoPlayerPage("dQw4w9WgXcQ", false, pageSettings)->find("var wantMuted = false;"), std::string::npos);
}

TEST(VideoPage, RefusesAnythingButAVideoId)
{
    // The last three have eleven characters, so it is their content that gets them refused, not
    // their length.
    for (const char* id : {"", "dQw4w9WgXc", "dQw4w9WgXcQQ", "dQw4w9Wg'cQ", "</script><x", "dQw4w9WgX\nQ"})
        EXPECT_EQ(videoPlayerPage(id, false, pageSettings), std::nullopt) << id;
}

// Whatever the id holds, the page is the benign page with the escaped id in
// the two literals, and its escaped form holds nothing that ends a literal,
// a script element or starts markup.
TEST(VideoPage, AHostileIdLeavesOnlyThePagesOwnScripts)
{
    const std::string placeholder = "PLACEHOLDER";
    // Unlike videoPlayerPage, this function takes any text as the id, which lets the escaping be
    // tested without the id check in front of it.
    const std::string benign = videoPlayerPageText(placeholder, false, pageSettings);
    ASSERT_EQ(count(benign, "<script"), 1u);
    ASSERT_EQ(count(benign, "</script"), 1u);
    const std::string hostile[] = {
        "'); alert(1); ('",      "\"); alert(1); (\"", "</script><script>alert(1)</script>",
        "<!--<script>",          "\\'; alert(1); //",  "a\nb\rc\u2028d\u2029e",
        "`${alert(1)}`",         "&lt;/script&gt;",    std::string("nul\0here", 8),
        "\" onerror=\"alert(1)",
    };
    for (const auto& id : hostile) {
        const std::string escaped = scriptStringContent(id);
        // The length of 10 includes the closing NUL in the search. The backslash is not listed,
        // because each escape begins with one.
        for (const char unsafe : std::string_view("'\"<>&\n\r`/\0", 10))
            EXPECT_EQ(escaped.find(unsafe), std::string::npos) << id;
        // U+2028 takes three bytes in UTF-8, so the loop over single characters can't look for it.
        EXPECT_EQ(escaped.find("\xe2\x80\xa8"), std::string::npos);
        const std::string page = videoPlayerPageText(id, false, pageSettings);
        // Equality with the benign page shows that the id changes nothing outside its literals.
        EXPECT_EQ(page, replaced(benign, placeholder, escaped)) << id;
        EXPECT_EQ(count(page, "<script"), 1u) << id;
        EXPECT_EQ(count(page, "</script"), 1u) << id;
    }
}

TEST(VideoPage, EscapesEveryBackslashSoNoneEscapesTheQuote)
{
    // A backslash left as it is would pair with the one that begins the next escape, and the
    // script would read a backslash followed by the plain text u0027b.
    EXPECT_EQ(scriptStringContent("a\\'b"), "a\\u005C\\u0027b");
    EXPECT_EQ(scriptStringContent("\xe2\x80\xa8"), "\\u2028");
    EXPECT_EQ(scriptStringContent("plain-ID_09"), "plain-ID_09");
}

} // namespace
} // namespace quellora::testing
