#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quellora {

// Exactly 11 characters, each an ASCII letter or digit, "-" or "_".
bool isVideoId(std::string_view text);

// The video id in a link the user pasted: a short link, a watch link or a
// shorts, embed, live or v link on the service's domain or a subdomain of it.
// The host is judged as parsed (user info and port set aside), by exact match
// or a dot-separated suffix, never by a substring. Nothing when the text holds
// no such link.
std::optional<std::string> videoIdFromLink(std::string_view text);

// The same rules with the hosts given, for tests and other services.
std::optional<std::string> videoIdFromLink(std::string_view text, std::string_view mainDomain,
                                           std::string_view shortLinkHost);

} // namespace quellora
