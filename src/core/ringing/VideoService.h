#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Where the video service of video alarms lives. The hosts and the page's
// origin are settings of the build (QUELLORA_VIDEO_*), read only here.
namespace quellora::VideoService {

// Links on this domain or any subdomain of it are video links.
std::string_view mainDomain();
// Short links: this host as is or with "www." in front.
std::string_view shortLinkHost();
// The service's web host: watch links, the title lookup, terms, player script.
std::string_view webHost();
// The https origin of the privacy-enhanced player.
std::string_view playerOrigin();
// The https origin that stands for this program: the player is told it, and
// the player page is loaded with it as base address.
std::string_view pageOrigin();

// "https://" + web host + "/t/terms".
std::string termsUrl();
// "https://" + web host + "/iframe_api".
std::string playerScriptUrl();

struct TitleQuery {
    std::string path;
    // In the order they are sent, not yet percent-encoded.
    std::vector<std::pair<std::string, std::string>> parameters;
};
// The oEmbed request for a video id; nothing when the id is not one.
std::optional<TitleQuery> titleQuery(std::string_view videoId);

// The oEmbed answer is a few hundred bytes; anything far larger is refused.
inline constexpr std::size_t maxTitleAnswerBytes = 64 * 1024;
// The title in an oEmbed answer: the string "title" of a JSON object, as is.
std::optional<std::string> titleFromAnswer(std::string_view body);

} // namespace quellora::VideoService
