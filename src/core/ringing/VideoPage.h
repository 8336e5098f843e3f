#pragma once

#include <optional>
#include <string>
#include <string_view>

// The local web page in which a video alarm's video plays. The page posts
// { state: n } and { error: n } to the script message handler "yt" and offers
// setMuted(m) to the program.
namespace quellora {

struct VideoPageSettings {
    std::string playerScriptUrl; // the player API script
    std::string playerOrigin;    // the host the player is embedded from
    std::string pageOrigin;      // the origin the player is told it runs in

    // The service's, from the build settings.
    static VideoPageSettings service();
};

// The page for a video id; nothing when the id is not an 11-character id
// (the stored alarm may have been edited by hand), so the ring keeps its sound.
std::optional<std::string> videoPlayerPage(std::string_view videoId, bool muted,
                                           const VideoPageSettings& settings = VideoPageSettings::service());

// The page with any text as the id. The text only ever lands inside the
// script's string literals, escaped, so it cannot change markup or script.
std::string videoPlayerPageText(std::string_view videoId, bool muted, const VideoPageSettings& settings);

// `text` as the content of a script string literal in either quote that is
// also safe inside an HTML script element: backslash, quotes, line breaks,
// controls and the characters of tags and entities become escapes.
std::string scriptStringContent(std::string_view text);

} // namespace quellora
