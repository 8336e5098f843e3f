/*
 * Reads the options of a preview from the command line and turns elapsed time into the values a
 * HUD shows. parse looks up each option and sends its text through number, so malformed input ends
 * as an absent option, not an error. startProgress, secondsToFull and screenIndex then apply
 * defaults and limits. step keeps no state: the caller passes the time since the start and the
 * same idle baseline on each call.
 */
#include "core/ringing/HardcorePreview.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace quellora::HardcorePreview {

namespace {

// The argument after the option is taken whatever it is: in "--progress --dark" the text "--dark"
// fails as a number, so progress is absent while dark is still set.
std::optional<double> valueAfter(const std::vector<std::string>& arguments, std::string_view option)
{
    const auto found = std::find(arguments.begin(), arguments.end(), option);
    if (found == arguments.end() || found + 1 == arguments.end())
        return std::nullopt;
    return number(*(found + 1));
}

std::optional<int> wholeNumber(std::optional<double> value)
{
    if (!value)
        return std::nullopt;
    // Fractions are cut towards zero, so 2.9 reads as 2. The range is tested on the double because
    // casting a value that does not fit an int is undefined.
    const double truncated = std::trunc(*value);
    if (truncated < std::numeric_limits<int>::min() || truncated > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(truncated);
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

std::string shortest(double value)
{
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
    std::string out(text, end);
    // A whole value such as 320 is written without a point and becomes "320.0" here.
    if (out.find('.') == std::string::npos)
        out += ".0";
    return out;
}

} // namespace

std::optional<double> number(std::string_view text)
{
    // from_chars reads the C syntax without looking at the locale; it only
    // lacks the sign and the hexadecimal prefix, which are taken here.
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    auto format = std::chars_format::general;
    if (startsWith(text, "0x") || startsWith(text, "0X")) {
        format = std::chars_format::hex;
        text.remove_prefix(2);
    }
    // from_chars accepts a minus itself, so without this test "+-5" and "0x-5" would pass as
    // numbers.
    if (text.empty() || text.front() == '+' || text.front() == '-')
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, format);
    // The end test rejects trailing text as in "10s". The finite test is needed because from_chars
    // reads "inf" and "nan" without an error.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

Options parse(const std::vector<std::string>& arguments)
{
    Options options;
    options.progress = valueAfter(arguments, "--progress");
    options.seconds = valueAfter(arguments, "--seconds");
    // Dropping the value makes secondsToFull fall back to its default of 30.
    if (options.seconds && *options.seconds > longestSeconds)
        options.seconds.reset();
    options.idle = wholeNumber(valueAfter(arguments, "--idle"));
    options.screen = wholeNumber(valueAfter(arguments, "--screen"));
    options.dark = std::find(arguments.begin(), arguments.end(), "--dark") != arguments.end();
    return options;
}

double startProgress(const Options& options)
{
    return std::clamp(options.progress.value_or(0.0), 0.0, 1.0);
}

double secondsToFull(const Options& options)
{
    // Zero and negative values are raised to 1, which also keeps the division in step away from
    // zero.
    return std::max(options.seconds.value_or(30.0), 1.0);
}

std::optional<int> screenIndex(const Options& options, int displayCount)
{
    if (options.screen && *options.screen >= 0 && *options.screen < displayCount)
        return options.screen;
    return std::nullopt;
}

Step step(double secondsSinceStart, const Options& options, std::optional<double> systemIdle, double idleBaseline)
{
    Step result;
    // With a start of 0.5 and 30 seconds to full, 7.5 seconds in gives 0.25 + 0.5 = 0.75, and so
    // 225 elapsed seconds.
    result.progress = std::min(secondsSinceStart / secondsToFull(options) + startProgress(options), 1.0);
    result.elapsedSeconds = static_cast<int>(300 * std::max(result.progress, 0.0));
    if (options.idle) {
        result.idleRemainingSeconds = *options.idle;
    } else {
        // Input during the preview can bring the system's idle time below the baseline; the
        // difference then counts as 0. An idle time of 12.7 with a baseline of 2 leaves 60 − 10 =
        // 50 seconds.
        const double idle = std::max(systemIdle.value_or(0.0) - idleBaseline, 0.0);
        // Compared before the cast: an idle time of days would not fit an int.
        result.idleRemainingSeconds = idle >= 60 ? 0 : 60 - static_cast<int>(idle);
    }
    return result;
}

std::string frameLine(double x, double y, double width, double height)
{
    return "HUD frame (" + shortest(x) + ", " + shortest(y) + ", " + shortest(width) + ", " + shortest(height) + ")";
}

} // namespace quellora::HardcorePreview
