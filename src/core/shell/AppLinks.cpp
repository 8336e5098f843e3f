/*
 * Builds the web addresses and the mail link the program offers, from a host and a contact address
 * fixed at build time, and reads the system's name out of os-release text. Host and mail address
 * are checked first, and a refused one gives no value; the public getters then fall back to a
 * built-in page or, for the update feed, to nothing. The fixed addresses are made once and kept in
 * function-local statics, while the mail link is put together at each call. No file is read here:
 * the caller passes the os-release contents in.
 */
#include "core/shell/AppLinks.h"

#include "core/shell/BuildInfo.h"

#include <algorithm>
#include <cctype>

#ifndef QUELLORA_WEB_HOST
// Applies only when the build sets no host. The value is a bare host name: isValidHost refuses the
// ':' and '/' of a scheme, port or path.
#define QUELLORA_WEB_HOST "dovrel.com"
#endif
#ifndef QUELLORA_CONTACT_MAIL
#define QUELLORA_CONTACT_MAIL "ideas@dovrel.com"
#endif

namespace quellora::links {

namespace {

// The cast is needed because isalnum is undefined for negative values, which bytes of non-ASCII
// text can be where char is signed.
bool isHostChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

// The empty check has to come first, since front() and back() need a character. A name without a
// dot passes; "a..b", ".a" and "a." don't.
bool isValidHost(std::string_view host)
{
    return !host.empty() && host.front() != '.' && host.front() != '-' && host.back() != '.'
           && std::all_of(host.begin(), host.end(), isHostChar) && host.find("..") == std::string_view::npos;
}

// Wants exactly one '@' with something before it. The address goes into the link unencoded, so the
// narrow character set also keeps out '?' and '&', which would start or split the link's fields.
bool isValidMailAddress(std::string_view mail)
{
    const auto at = mail.find('@');
    if (at == std::string_view::npos || at == 0 || mail.find('@', at + 1) != std::string_view::npos)
        return false;
    const auto local = mail.substr(0, at);
    const bool localOk = std::all_of(local.begin(), local.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c))
               || std::string_view("._+-").find(c) != std::string_view::npos;
    });
    return localOk && isValidHost(mail.substr(at + 1));
}

// Removes one pair of equal quotes around the whole value and leaves anything else alone. The size
// check keeps a lone quote from counting as both ends.
std::string unquote(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        const char quote = value.front();
        value = value.substr(1, value.size() - 2);
        std::string out;
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Within double quotes a backslash is dropped and the next character taken as it is,
            // so \" gives a quote. In single quotes, or as the last character, the backslash
            // stays.
            if (quote == '"' && value[i] == '\\' && i + 1 < value.size())
                ++i;
            out += value[i];
        }
        return out;
    }
    return std::string(value);
}

// Returns a view into the caller's text, which must outlive it. The '\r' of a Windows line end
// goes too.
std::string_view trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// "22.04" stays, "3.19.1" becomes "3.19", "12" stays.
std::string majorMinor(std::string_view version)
{
    const auto first = version.find('.');
    if (first == std::string_view::npos)
        return std::string(version);
    // Without a second dot this is npos, and substr then keeps the whole text.
    const auto second = version.find('.', first + 1);
    return std::string(version.substr(0, second));
}

} // namespace

// The path must bring its own leading slash, or it would run on into the host name. It is appended
// without encoding.
std::optional<std::string> webAddress(std::string_view host, std::string_view path)
{
    if (!isValidHost(host) || path.empty() || path.front() != '/')
        return std::nullopt;
    return "https://" + std::string(host) + std::string(path);
}

const std::optional<std::string>& updateFeed()
{
    static const std::optional<std::string> feed = webAddress(QUELLORA_WEB_HOST, "/version.json");
    return feed;
}

const std::string& privacyPolicy()
{
    // The fallback keeps this a usable page when the configured host is refused.
    static const std::string page = webAddress(QUELLORA_WEB_HOST, "/privacy").value_or("https://dovrel.com/privacy");
    return page;
}

const std::string& support()
{
    static const std::string page = webAddress(QUELLORA_WEB_HOST, "/support").value_or("https://dovrel.com/support");
    return page;
}

std::string encodeQueryValue(std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Left out of the list, and so encoded, are '&', '=', '#', '%', '+' and the space, which
        // could end the value or change its meaning.
        if (std::isalnum(byte) || std::string_view("-._~!$'()*,;:@/?").find(c) != std::string_view::npos) {
            out += c;
        } else {
            out += '%';
            // High half first, then low: a line break, byte 0x0A, becomes "%0A". Non-ASCII text is
            // encoded byte by byte, so a two-byte UTF-8 letter gives two groups.
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        }
    }
    return out;
}

std::optional<std::string> featureIdeaMail(std::string_view contactMail, const std::optional<std::string>& shortVersion,
                                           const std::optional<std::string>& build, std::string_view systemText)
{
    if (!isValidMailAddress(contactMail))
        return std::nullopt;
    // Version "1.4" and build "23" give "1.4 (23)"; a missing part shows as "?".
    const std::string versionText = shortVersion.value_or("?") + " (" + build.value_or("?") + ")";
    const std::string body = "\n\n\nQuellora " + versionText + ", " + std::string(systemText);
    return "mailto:" + std::string(contactMail) + "?subject=" + encodeQueryValue("Quellora feature idea")
           + "&body=" + encodeQueryValue(body);
}

std::string_view contactMail()
{
    return QUELLORA_CONTACT_MAIL;
}

std::string featureIdea(std::string_view systemText)
{
    return featureIdeaMail(QUELLORA_CONTACT_MAIL, build::shortVersion(), build::buildNumberText(), systemText)
        .value_or(support());
}

// Lines that are blank, begin with '#' or have no key before '=' are skipped. When a key comes
// twice, the later line wins.
std::map<std::string, std::string> parseOsRelease(std::string_view content)
{
    std::map<std::string, std::string> values;
    while (!content.empty()) {
        const auto end = content.find('\n');
        const auto line = trim(content.substr(0, end));
        // The last line may lack a line break. Emptying the rest then ends the loop, whereas npos
        // + 1 would wrap to 0 and read the same text forever.
        content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        // Only the first '=' splits, so a value may contain more of them.
        const auto equals = line.find('=');
        if (equals == std::string_view::npos || equals == 0)
            continue;
        values[std::string(line.substr(0, equals))] = unquote(trim(line.substr(equals + 1)));
    }
    return values;
}

std::string systemTextFromOsRelease(std::string_view osReleaseContent)
{
    const auto values = parseOsRelease(osReleaseContent);
    const auto name = values.find("NAME");
    const auto version = values.find("VERSION_ID");
    // An empty NAME counts as missing, and the two parts fall back separately: VERSION_ID=3.19.1
    // alone gives "Linux 3.19".
    std::string text = name != values.end() && !name->second.empty() ? name->second : "Linux";
    if (version != values.end() && !version->second.empty())
        text += " " + majorMinor(version->second);
    return text;
}

} // namespace quellora::links
