/*
 * Splits an absolute address into scheme, host and port so that two addresses can be compared part
 * by part. The text is narrowed step by step: the scheme is cut off first, then the path, query
 * and fragment, and last the port, and what remains must be a plain host. Anything doubtful makes
 * the whole address absent.
 */
#include "core/update/WebAddress.h"

#include <algorithm>
#include <cctype>

namespace quellora::update {

namespace {

bool isSchemeChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

bool isHostChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

std::string lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

} // namespace

std::optional<WebAddress> WebAddress::parse(std::string_view text)
{
    // Only printable ASCII passes, so a host with other letters must come in its ASCII form.
    if (std::any_of(text.begin(), text.end(), [](unsigned char c) { return c <= 0x20 || c >= 0x7f; }))
        return std::nullopt;
    const auto colon = text.find("://");
    // The order matters: empty text has no "://" and leaves here before front() is called on it.
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text.front())))
        return std::nullopt;
    const auto scheme = text.substr(0, colon);
    if (!std::all_of(scheme.begin(), scheme.end(), isSchemeChar))
        return std::nullopt;
    auto authority = text.substr(colon + 3);
    // When none of the three characters is found, the position is npos and substr keeps the whole
    // rest.
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // Text before an '@' is not the host, and a ':' in it would be mistaken for the start of the
    // port.
    if (authority.find('@') != std::string_view::npos)
        return std::nullopt;
    std::string_view port;
    if (const auto portColon = authority.find(':'); portColon != std::string_view::npos) {
        port = authority.substr(portColon + 1);
        authority = authority.substr(0, portColon);
        // A colon with nothing after it is refused, so an empty port always means that none was
        // written. IPv6 hosts in brackets fail here as well, as their first colon is taken for the
        // port's.
        if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }))
            return std::nullopt;
    }
    if (authority.empty() || !std::all_of(authority.begin(), authority.end(), isHostChar))
        return std::nullopt;
    return WebAddress{std::string(scheme), lowered(authority), std::string(port)};
}

} // namespace quellora::update
