#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quellora::update {

// The feed's answer in "version.json": the newest build, where its archive
// lies, the archive's SHA-256 (hexadecimal, any letter case) and its detached
// Ed25519 signature ("sig", standard Base64 of the 64 signature bytes). The
// checker offers a notice without a checksum or signature, so that its page
// can be opened, but such a notice is never installed.
struct ReleaseNotice {
    std::string version;
    std::int64_t build = 0;
    std::string url;
    std::optional<std::string> sha256;
    std::optional<std::string> signature;

    bool operator==(const ReleaseNotice&) const = default;

    // Absent for anything but a JSON object with a string "version", an
    // integer "build" and a string "url" that forms an address; "sha256" and
    // "sig" may be missing or null, and are strings otherwise. Other keys are
    // ignored.
    static std::optional<ReleaseNotice> decode(std::string_view jsonText);
    // The same keys; the optional ones left out when absent.
    std::string encode() const;

    // Whether the notice carries what an install needs: a well-formed
    // checksum and signature.
    bool isInstallable() const;
};

// The version as shown to the user: with the build in parentheses when the
// notice's version is the one running, so that two builds of one version can
// be told apart; the version alone otherwise.
std::string shownVersion(const ReleaseNotice& notice, const std::optional<std::string>& runningVersion);

// Whether the notice may be offered by the program running `currentBuild`
// that asked `feedUrl`: a newer build whose archive is an "https" address on
// the feed's own host.
bool isOffered(const ReleaseNotice& notice, std::int64_t currentBuild, std::string_view feedUrl);

// Whether `url` is an "https" address on the same host and port as `feedUrl`.
bool isOnFeedSite(std::string_view url, std::string_view feedUrl);

// 64 hexadecimal digits, either case.
bool isSha256Text(std::string_view text);

} // namespace quellora::update
