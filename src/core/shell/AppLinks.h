#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quellora::links {

// The maker's web addresses. The host and the contact address are settings of
// the build (QUELLORA_WEB_HOST, QUELLORA_CONTACT_MAIL). Created once, on first
// use; the update feed is absent when the configured host gives no valid address,
// which switches update checks off.
const std::optional<std::string>& updateFeed();
const std::string& privacyPolicy();
const std::string& support();
// The address feature ideas are mailed to, as the settings screen shows it.
std::string_view contactMail();

// A "mailto:" link for suggesting a feature, carrying the running version and
// the system it runs on (e.g. "Debian GNU/Linux 12"). Built afresh at every call;
// the support page when no mail link can be formed.
std::string featureIdea(std::string_view systemText);

// The pieces, for callers that bring their own values.
std::optional<std::string> webAddress(std::string_view host, std::string_view path);
std::optional<std::string> featureIdeaMail(std::string_view contactMail, const std::optional<std::string>& shortVersion,
                                           const std::optional<std::string>& build, std::string_view systemText);

// Percent-encodes a mail link's query value: only unreserved characters and a
// few harmless punctuation marks stay as they are.
std::string encodeQueryValue(std::string_view text);

// The system's name and version for the mail body, from the contents of
// os-release: NAME and VERSION_ID cut to major.minor ("Ubuntu 24.04",
// "Debian GNU/Linux 12"); "Linux" when the file says nothing usable.
std::string systemTextFromOsRelease(std::string_view osReleaseContent);
std::map<std::string, std::string> parseOsRelease(std::string_view content);

} // namespace quellora::links
