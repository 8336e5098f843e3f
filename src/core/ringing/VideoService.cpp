/*
 * Holds the video service's addresses as build settings with defaults, derives links from them,
 * and prepares and reads the title lookup. titleQuery gives only a path and parameters, and
 * titleFromAnswer takes the body of the answer, so no network access happens here.
 */
#include "core/ringing/VideoService.h"

#include "core/ringing/VideoLink.h"

#include <nlohmann/json.hpp>

#ifndef QUELLORA_VIDEO_DOMAIN
// Used only when the build defines no value of its own.
#define QUELLORA_VIDEO_DOMAIN "youtube.com"
#endif
#ifndef QUELLORA_VIDEO_SHORT_HOST
#define QUELLORA_VIDEO_SHORT_HOST "youtu.be"
#endif
#ifndef QUELLORA_VIDEO_WEB_HOST
#define QUELLORA_VIDEO_WEB_HOST "www.youtube.com"
#endif
#ifndef QUELLORA_VIDEO_PLAYER_ORIGIN
#define QUELLORA_VIDEO_PLAYER_ORIGIN "https://www.youtube-nocookie.com"
#endif
#ifndef QUELLORA_VIDEO_PAGE_ORIGIN
#define QUELLORA_VIDEO_PAGE_ORIGIN "https://dovrel.com"
#endif

namespace quellora::VideoService {

// The view refers to a string literal, so it stays valid for the whole run.
std::string_view mainDomain()
{
    return QUELLORA_VIDEO_DOMAIN;
}

std::string_view shortLinkHost()
{
    return QUELLORA_VIDEO_SHORT_HOST;
}

std::string_view webHost()
{
    return QUELLORA_VIDEO_WEB_HOST;
}

std::string_view playerOrigin()
{
    return QUELLORA_VIDEO_PLAYER_ORIGIN;
}

std::string_view pageOrigin()
{
    return QUELLORA_VIDEO_PAGE_ORIGIN;
}

std::string termsUrl()
{
    return "https://" + std::string(webHost()) + "/t/terms";
}

std::string playerScriptUrl()
{
    return "https://" + std::string(webHost()) + "/iframe_api";
}

std::optional<TitleQuery> titleQuery(std::string_view videoId)
{
    // A valid id has only letters, digits, "-" and "_", so it can go into the watch link without
    // encoding.
    if (!isVideoId(videoId))
        return std::nullopt;
    const std::string watchLink = "https://" + std::string(webHost()) + "/watch?v=" + std::string(videoId);
    return TitleQuery{"/oembed", {{"url", watchLink}, {"format", "json"}}};
}

std::optional<std::string> titleFromAnswer(std::string_view body)
{
    // With exceptions turned off by the last argument, broken JSON gives a discarded value, which
    // is not an object and so ends below.
    const auto answer = nlohmann::json::parse(body, nullptr, false);
    if (!answer.is_object())
        return std::nullopt;
    const auto title = answer.find("title");
    if (title == answer.end() || !title->is_string())
        return std::nullopt;
    return title->get<std::string>();
}

} // namespace quellora::VideoService
