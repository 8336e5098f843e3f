/*
 * Builds the player page as one string. videoPlayerPage checks the id and hands over to
 * videoPlayerPageText, which puts each text value through scriptStringContent into a single-quoted
 * script literal. In the browser, the page loads the player API script, which calls
 * onYouTubeIframeAPIReady to create the player; the player's events then go out through tell.
 */
#include "core/ringing/VideoPage.h"

#include "core/ringing/VideoLink.h"
#include "core/ringing/VideoService.h"

#include <cstdio>

namespace quellora {

VideoPageSettings VideoPageSettings::service()
{
    // The order must follow the struct's members. All three are strings, so a swap would still
    // compile.
    return {VideoService::playerScriptUrl(), std::string(VideoService::playerOrigin()),
            std::string(VideoService::pageOrigin())};
}

std::string scriptStringContent(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Without the cast, bytes above 0x7f would be negative where char is signed, count as
        // below 0x20 and be escaped one by one, which would break UTF-8 text.
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool unsafe = byte < 0x20 || byte == 0x7f || text[i] == '\\' || text[i] == '\'' || text[i] == '"'
                            || text[i] == '<' || text[i] == '>' || text[i] == '&' || text[i] == '/'
                            || text[i] == '`';
        // U+2028 and U+2029 end a line inside older script string literals.
        const bool lineSeparator = byte == 0xe2 && i + 2 < text.size()
                                   && static_cast<unsigned char>(text[i + 1]) == 0x80
                                   && (static_cast<unsigned char>(text[i + 2]) == 0xa8
                                       || static_cast<unsigned char>(text[i + 2]) == 0xa9);
        // U+2028 is E2 80 A8 in UTF-8. The three bytes become one escape, and i skips the two that
        // follow.
        if (lineSeparator) {
            result += static_cast<unsigned char>(text[i + 2]) == 0xa8 ? "\\u2028" : "\\u2029";
            i += 2;
        } else if (unsafe) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", byte);
            result += escape;
        } else {
            result += text[i];
        }
    }
    return result;
}

std::string videoPlayerPageText(std::string_view videoId, bool muted, const VideoPageSettings& settings)
{
    const std::string id = scriptStringContent(videoId);
    std::string page;
    page += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n";
    page += "<style>html,body{margin:0;height:100%;background:#000;overflow:hidden}#p{width:100%;height:100%}</style>\n";
    page += "</head>\n<body>\n<div id=\"p\"></div>\n<script>\n";
    page += "var player;\n";
    page += std::string("var wantMuted = ") + (muted ? "true" : "false") + ";\n";
    // The catch keeps the page running where no such message handler exists.
    page += "function tell(m) { try { webkit.messageHandlers.yt.postMessage(m); } catch (e) {} }\n";
    page += "var api = document.createElement('script');\n";
    page += "api.src = '" + scriptStringContent(settings.playerScriptUrl) + "';\n";
    // A script that fails to load never creates a player, so onError could not report it.
    page += "api.onerror = function () { tell({ error: -1 }); };\n";
    page += "document.head.appendChild(api);\n";
    page += "function onYouTubeIframeAPIReady() {\n";
    page += "  player = new YT.Player('p', {\n";
    page += "    host: '" + scriptStringContent(settings.playerOrigin) + "',\n";
    page += "    width: '100%',\n    height: '100%',\n";
    page += "    videoId: '" + id + "',\n";
    // The player loops a single video only when the playlist names that same video.
    page += "    playerVars: { autoplay: 1, playsinline: 1, loop: 1, playlist: '" + id
            + "', rel: 0, disablekb: 1, origin: '" + scriptStringContent(settings.pageOrigin) + "' },\n";
    page += "    events: {\n";
    // Volume is set even when muted, so a later unmute is at 100. wantMuted is read here, after
    // loading, and so includes earlier setMuted calls.
    page += "      onReady: function (e) { e.target.unMute(); e.target.setVolume(100); if (wantMuted) e.target.mute(); "
            "e.target.playVideo(); },\n";
    page += "      onStateChange: function (e) { tell({ state: e.data }); },\n";
    page += "      onError: function (e) { tell({ error: e.data }); }\n";
    page += "    }\n  });\n}\n";
    // Stores the wish first, for onReady to apply if the player has no methods yet.
    page += "function setMuted(m) { wantMuted = m; if (player && player.mute) { if (m) player.mute(); else "
            "player.unMute(); } }\n";
    page += "</script>\n</body>\n</html>\n";
    return page;
}

std::optional<std::string> videoPlayerPage(std::string_view videoId, bool muted, const VideoPageSettings& settings)
{
    if (!isVideoId(videoId))
        return std::nullopt;
    return videoPlayerPageText(videoId, muted, settings);
}

} // namespace quellora
