/*
 * Turns the feed's JSON into a notice and back, and answers what is asked of one: whether it may
 * be offered, whether it can be installed, and how its version is shown. Decoding checks the types
 * of the keys it uses before building anything, so a caller gets a complete notice or none.
 * Offering rests on the build number and the archive's site; installing also needs a checksum and
 * a signature, which are judged here by their form alone.
 */
#include "core/update/ReleaseNotice.h"

#include "core/json/JsonReader.h"
#include "core/update/WebAddress.h"
#include "core/util/Base64.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace quellora::update {

namespace {

constexpr std::size_t ed25519SignatureSize = 64;

bool isOptionalString(const json::Json& object, const char* key)
{
    const auto found = object.find(key);
    return found == object.end() || found->is_null() || found->is_string();
}

std::optional<std::string> optionalString(const json::Json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return std::nullopt;
    return found->get<std::string>();
}

} // namespace

std::optional<ReleaseNotice> ReleaseNotice::decode(std::string_view jsonText)
{
    auto parsed = json::parse(jsonText);
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    const json::Json& object = *parsed;
    const auto version = object.find("version");
    const auto build = object.find("build");
    const auto url = object.find("url");
    if (version == object.end() || !version->is_string() || build == object.end() || !build->is_number_integer()
        || url == object.end() || !url->is_string())
        return std::nullopt;
    // Must come before the optionalString calls below: those read whatever is neither missing nor
    // null as a string, and the JSON library throws when it is a number or an object.
    if (!isOptionalString(object, "sha256") || !isOptionalString(object, "sig"))
        return std::nullopt;
    ReleaseNotice notice;
    notice.version = version->get<std::string>();
    // The JSON library keeps a parsed non-negative integer as unsigned. 9223372036854775808 is one
    // more than the signed maximum and is refused, since the cast would make it negative.
    if (build->is_number_unsigned()) {
        const auto value = build->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        notice.build = static_cast<std::int64_t>(value);
    } else {
        notice.build = build->get<std::int64_t>();
    }
    notice.url = url->get<std::string>();
    if (!WebAddress::parse(notice.url))
        return std::nullopt;
    notice.sha256 = optionalString(object, "sha256");
    notice.signature = optionalString(object, "sig");
    return notice;
}

std::string ReleaseNotice::encode() const
{
    json::Json object = {{"version", version}, {"build", build}, {"url", url}};
    if (sha256)
        object["sha256"] = *sha256;
    if (signature)
        object["sig"] = *signature;
    // With the replace handler, invalid UTF-8 in a field becomes U+FFFD; the library's default
    // handler would throw.
    return object.dump(-1, ' ', false, json::Json::error_handler_t::replace);
}

bool ReleaseNotice::isInstallable() const
{
    if (!sha256 || !isSha256Text(*sha256) || !signature)
        return false;
    // A signature of 64 bytes is 88 Base64 characters, the last two of them '='. Whether it
    // verifies is not decided here.
    const auto bytes = base64Decode(*signature);
    return bytes && bytes->size() == ed25519SignatureSize;
}

std::string shownVersion(const ReleaseNotice& notice, const std::optional<std::string>& runningVersion)
{
    if (runningVersion && *runningVersion == notice.version)
        return notice.version + " (" + std::to_string(notice.build) + ")";
    return notice.version;
}

bool isOffered(const ReleaseNotice& notice, std::int64_t currentBuild, std::string_view feedUrl)
{
    // The comparison is strict, so the running build is not offered to itself.
    return notice.build > currentBuild && isOnFeedSite(notice.url, feedUrl);
}

bool isOnFeedSite(std::string_view url, std::string_view feedUrl)
{
    const auto archive = WebAddress::parse(url);
    const auto feed = WebAddress::parse(feedUrl);
    // Ports are compared as text: one address with ":443" and one without a port do not match. The
    // feed's own scheme plays no part.
    return archive && feed && archive->scheme == "https" && archive->host == feed->host && archive->port == feed->port;
}

bool isSha256Text(std::string_view text)
{
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); });
}

} // namespace quellora::update
