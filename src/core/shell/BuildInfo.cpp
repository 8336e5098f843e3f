/*
 * Takes the version and build number from macros set by the build, with an undefined or empty one
 * counting as absent, and parses the build number into an integer.
 */
#include "core/shell/BuildInfo.h"

#include <charconv>
#include <limits>

namespace quellora::build {

std::optional<std::string> shortVersion()
{
#ifdef QUELLORA_SHORT_VERSION
    const std::string_view text = QUELLORA_SHORT_VERSION;
    if (!text.empty())
        return std::string(text);
#endif
    return std::nullopt;
}

std::optional<std::string> buildNumberText()
{
#ifdef QUELLORA_BUILD_NUMBER
    const std::string_view text = QUELLORA_BUILD_NUMBER;
    if (!text.empty())
        return std::string(text);
#endif
    return std::nullopt;
}

std::int64_t parseBuildNumber(const std::optional<std::string>& text)
{
    constexpr auto noNumber = std::numeric_limits<std::int64_t>::max();
    if (!text || text->empty())
        return noNumber;
    std::string_view digits = *text;
    bool negative = false;
    if (digits.front() == '+' || digits.front() == '-') {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty())
        return noNumber;
    // The digits are checked by hand because from_chars accepts a minus itself: "+-5" would
    // otherwise pass as -5.
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return noNumber;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        return noNumber;
    // The value is never negative here, so negating can't overflow. The smallest 64-bit integer
    // written out is already refused above as out of range.
    return negative ? -value : value;
}

} // namespace quellora::build
