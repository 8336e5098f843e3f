/*
 * Extracts the request path and the user id from the helper's arguments. parseCommandLine finds
 * both flags and hands the id's text to parseUid; if either part is missing or malformed, the
 * whole result is nothing. The path is returned as it was given, so comparing it with the expected
 * one is left to the caller.
 */
#include "CommandLine.h"

#include <algorithm>

namespace quellora::lidguard {

namespace {

// The element after the first `flag`; nothing when the flag is missing or last.
std::optional<std::string> valueOf(const std::vector<std::string>& arguments, const std::string& flag)
{
    const auto found = std::find(arguments.begin(), arguments.end(), flag);
    if (found == arguments.end() || found + 1 == arguments.end())
        return std::nullopt;
    return *(found + 1);
}

} // namespace

std::optional<std::uint32_t> parseUid(const std::string& text)
{
    std::size_t at = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        at = 1;
    }
    // Catches both an empty text and a lone sign.
    if (at == text.size())
        return std::nullopt;
    std::uint64_t value = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(text[at] - '0');
        // Checked after each digit, so value never exceeds 42949672959 and cannot overflow,
        // however long the text is.
        if (value > UINT32_MAX)
            return std::nullopt;
    }
    // "-0" is accepted as 0, while "-1" is refused instead of wrapping to 4294967295.
    if (negative && value != 0)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return std::nullopt;
    const std::optional<std::string> request = valueOf(arguments, "--request");
    const std::optional<std::string> uidText = valueOf(arguments, "--uid");
    if (!request || !uidText || uidText->empty())
        return std::nullopt;
    const std::optional<std::uint32_t> uid = parseUid(*uidText);
    if (!uid)
        return std::nullopt;
    return CommandLine{*request, *uid};
}

} // namespace quellora::lidguard
