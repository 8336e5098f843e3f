/*
 * Turns pasted text into a video id or nothing. videoIdFromLink trims the text and adds a scheme
 * if it has none, parseAddress splits it into host, decoded path items and raw query, candidateOf
 * picks the piece that should be the id, and isVideoId has the last word. A failure at one of
 * these steps ends the search with nullopt, so callers cannot tell why a link was refused.
 */
#include "core/ringing/VideoLink.h"

#include "core/ringing/VideoService.h"

#include <algorithm>
#include <vector>

namespace quellora {

namespace {

// Unlike std::isspace, this does not depend on the locale and is defined for negative char values,
// which UTF-8 bytes have where char is signed.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The result points into the caller's text and is valid only as long as that text is.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string lowered(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return result;
}

int hexValue(char c)
{
    if (isAsciiDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Percent escapes decoded; a broken escape makes the whole address unreadable.
std::optional<std::string> percentDecoded(std::string_view text)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            result += text[i];
            continue;
        }
        // Both digits must exist. In "a%41" the escape starts at 1, and 1 + 2 is below the size 4,
        // so it becomes "aA"; "a%4" has size 3 and is refused.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // "%3C" gives 3 * 16 + 12 = 60, a "<". Any byte can come out of an escape, so the id has
        // to be checked after decoding.
        result += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return result;
}

struct Address {
    std::string host; // lower case
    std::vector<std::string> pathItems;
    std::string query; // still encoded
};

bool isSchemeText(std::string_view scheme)
{
    if (scheme.empty() || !isAsciiLetter(scheme.front()))
        return false;
    return std::all_of(scheme.begin(), scheme.end(),
                       [](char c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == '+' || c == '-' || c == '.'; });
}

bool isHostText(std::string_view host)
{
    return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
        return isAsciiLetter(c) || isAsciiDigit(c) || c == '-' || c == '.' || c == '_';
    });
}

// An address as a browser reads it: scheme "://" authority, path, query,
// fragment. Blanks, controls and bytes outside ASCII make it unreadable.
std::optional<Address> parseAddress(std::string_view text)
{
    if (std::any_of(text.begin(), text.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte <= 0x20 || byte >= 0x7f;
        }))
        return std::nullopt;
    const auto schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos || !isSchemeText(text.substr(0, schemeEnd)))
        return std::nullopt;
    std::string_view rest = text.substr(schemeEnd + 3);
    // The fragment goes first, so that a "/", "?" or "@" behind the "#" cannot be taken for part
    // of the address.
    if (const auto fragment = rest.find('#'); fragment != std::string_view::npos)
        rest = rest.substr(0, fragment);
    // The authority is cut off before "@" is looked for. Otherwise the "@" in a path such as
    // "/@channel" would make "channel" the host.
    const auto authorityEnd = rest.find_first_of("/?");
    std::string_view authority = rest.substr(0, authorityEnd);
    rest = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);

    // Whatever stands before the last "@" names a user, never the host.
    if (const auto at = authority.rfind('@'); at != std::string_view::npos)
        authority = authority.substr(at + 1);
    // Runs after the user info is gone, so the colon in "user:word@host" is not taken for a port.
    // An empty port passes, since all_of is true for an empty range; "[::1]" fails because "1]" is
    // not all digits.
    if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) {
        const auto port = authority.substr(colon + 1);
        if (!std::all_of(port.begin(), port.end(), isAsciiDigit))
            return std::nullopt;
        authority = authority.substr(0, colon);
    }
    if (!isHostText(authority))
        return std::nullopt;

    Address address;
    address.host = lowered(authority);
    const auto queryStart = rest.find('?');
    const std::string_view path = rest.substr(0, queryStart);
    if (queryStart != std::string_view::npos)
        address.query = std::string(rest.substr(queryStart + 1));
    // The path is split before its items are decoded, so an escaped slash, "%2F", stays inside its
    // item. Empty items are dropped: "/watch/" gives just "watch".
    std::size_t start = 0;
    while (start <= path.size()) {
        // min turns npos into the size, so the last item ends with the text. start then becomes
        // size + 1, which ends the loop.
        const auto end = std::min(path.find('/', start), path.size());
        if (end > start) {
            auto item = percentDecoded(path.substr(start, end - start));
            if (!item)
                return std::nullopt;
            address.pathItems.push_back(std::move(*item));
        }
        start = end + 1;
    }
    return address;
}

// The first query item called `name` (case-sensitive); nothing when there is
// none or it carries no value.
std::optional<std::string> queryValue(std::string_view query, std::string_view name)
{
    std::size_t start = 0;
    while (start <= query.size()) {
        const auto end = std::min(query.find('&', start), query.size());
        const std::string_view item = query.substr(start, end - start);
        const auto equals = item.find('=');
        // An item whose name cannot be decoded is skipped, but the first item with the right name
        // decides: "v=&v=abc" gives nothing, because the empty first value ends the search.
        const auto itemName = percentDecoded(item.substr(0, equals));
        if (itemName && *itemName == name) {
            if (equals == std::string_view::npos)
                return std::nullopt;
            auto value = percentDecoded(item.substr(equals + 1));
            if (!value || value->empty())
                return std::nullopt;
            return value;
        }
        start = end + 1;
    }
    return std::nullopt;
}

bool isOnDomain(std::string_view host, std::string_view domain)
{
    if (host == domain)
        return true;
    // The size test keeps the subtractions from wrapping and asks for at least one character
    // before the dot. For "m.youtube.com" (13) and "youtube.com" (11), the character at 13 - 11 -
    // 1 = 1 is the dot; "notyoutube.com" has a "t" in that place.
    return host.size() > domain.size() + 1 && host.substr(host.size() - domain.size()) == domain
           && host[host.size() - domain.size() - 1] == '.';
}

std::optional<std::string> candidateOf(const Address& address, std::string_view mainDomain,
                                       std::string_view shortLinkHost)
{
    const auto& items = address.pathItems;
    // The short host has no other subdomains: "m.youtu.be" goes on to the main domain test and
    // fails there.
    if (address.host == shortLinkHost || address.host == "www." + std::string(shortLinkHost)) {
        if (items.empty())
            return std::nullopt;
        return items.front();
    }
    if (!isOnDomain(address.host, mainDomain) || items.empty())
        return std::nullopt;
    // Path words and the name "v" are compared with their case, since only the host was lowered:
    // "/Watch" leads to nothing.
    if (items.front() == "watch")
        return queryValue(address.query, "v");
    const auto& first = items.front();
    if (items.size() >= 2 && (first == "shorts" || first == "embed" || first == "live" || first == "v"))
        return items[1];
    return std::nullopt;
}

} // namespace

bool isVideoId(std::string_view text)
{
    return text.size() == 11 && std::all_of(text.begin(), text.end(), [](char c) {
               return isAsciiLetter(c) || isAsciiDigit(c) || c == '-' || c == '_';
           });
}

std::optional<std::string> videoIdFromLink(std::string_view text)
{
    return videoIdFromLink(text, VideoService::mainDomain(), VideoService::shortLinkHost());
}

std::optional<std::string> videoIdFromLink(std::string_view text, std::string_view mainDomain,
                                           std::string_view shortLinkHost)
{
    const std::string_view link = trimmed(text);
    if (link.empty())
        return std::nullopt;
    const std::string full = link.find("://") == std::string_view::npos ? "https://" + std::string(link)
                                                                         : std::string(link);
    const auto address = parseAddress(full);
    if (!address)
        return std::nullopt;
    // The host in the address is already lower case, so the given domains must be lowered as well
    // to match.
    auto candidate = candidateOf(*address, lowered(mainDomain), lowered(shortLinkHost));
    if (!candidate || !isVideoId(*candidate))
        return std::nullopt;
    return candidate;
}

} // namespace quellora
