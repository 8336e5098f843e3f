/*
 * Turns a launch's request and the running clock's answer into single text lines and back, so that
 * both ends of the socket share one wording. The launch writes with requestLine() and reads with
 * parseAnswerLine(); the clock reads with parseRequestLine() and writes with answerLine(). Token
 * values pass the same travels() test on both sides, so a line built here also parses here. No
 * state is kept between calls.
 */
#include "platform/shell/HandOffRequest.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace quellora::platform {

namespace {

constexpr std::string_view activateWord = "activate";
constexpr std::string_view backgroundLine = "background\n";
constexpr std::string_view quitLine = "quit\n";
constexpr std::string_view tokenKey = "token=";
constexpr std::string_view startupIdKey = "startup-id=";
// "ok" is what every version answered to the requests it took.
constexpr std::string_view doneLine = "ok\n";
constexpr std::string_view refusedRingingLine = "refused ringing\n";
constexpr std::string_view refusedSnoozedLine = "refused snoozed\n";
// Launchers' tokens are a few dozen characters.
constexpr std::size_t maxTokenLength = 200;

// Printable, without spaces: it stands as a field of the line as it is.
bool travels(std::string_view value)
{
    // Bytes above 0x7f fail whether char is signed (negative, so below ' ') or unsigned.
    return !value.empty() && value.size() <= maxTokenLength
           && std::all_of(value.begin(), value.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

std::string fromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value && travels(value) ? std::string(value) : std::string();
}

} // namespace

LaunchTokens launchTokensFromEnvironment()
{
    return {fromEnvironment("XDG_ACTIVATION_TOKEN"), fromEnvironment("DESKTOP_STARTUP_ID")};
}

std::string requestLine(const HandOffRequest& request)
{
    if (request.kind == HandOffRequest::Kind::background)
        return std::string(backgroundLine);
    if (request.kind == HandOffRequest::Kind::quit)
        return std::string(quitLine);
    std::string line(activateWord);
    // Tested here too, as a caller may fill the tokens itself: a space would split the field and a
    // line break would end the request early. An unfit token is left out and the request still
    // goes.
    if (travels(request.tokens.activationToken))
        line.append(" ").append(tokenKey).append(request.tokens.activationToken);
    if (travels(request.tokens.startupId))
        line.append(" ").append(startupIdKey).append(request.tokens.startupId);
    return line + "\n";
}

std::optional<HandOffRequest> parseRequestLine(const std::string& line)
{
    if (line == backgroundLine)
        return HandOffRequest{.kind = HandOffRequest::Kind::background, .tokens = {}};
    if (line == quitLine)
        return HandOffRequest{.kind = HandOffRequest::Kind::quit, .tokens = {}};
    if (line.empty() || line.back() != '\n')
        return std::nullopt;
    const std::string_view text(line.data(), line.size() - 1);
    if (!text.starts_with(activateWord))
        return std::nullopt;
    std::string_view fields = text.substr(activateWord.size());
    // The word must end here: "activated\n" leaves "ed" and is refused.
    if (!fields.empty() && fields.front() != ' ')
        return std::nullopt;
    HandOffRequest request;
    // Each pass takes one space and the field after it: " token=ab startup-id=c" gives "token=ab",
    // then leaves " startup-id=c". A doubled or trailing space yields an empty field, which has no
    // '=' and refuses the line.
    while (!fields.empty()) {
        if (fields.front() != ' ')
            return std::nullopt;
        fields.remove_prefix(1);
        const std::string_view field = fields.substr(0, fields.find(' '));
        fields.remove_prefix(field.size());
        const auto equals = field.find('=');
        if (equals == std::string_view::npos || equals == 0)
            return std::nullopt;
        // The limit is the value's, as the launch measured it, not the field's.
        const std::string_view key = field.substr(0, equals + 1);
        const std::string_view value = field.substr(equals + 1);
        if (!travels(key) || !travels(value))
            return std::nullopt;
        // The key still carries its '=', as the constants do. A repeated key overwrites the
        // earlier value.
        if (key == tokenKey)
            request.tokens.activationToken = value;
        else if (key == startupIdKey)
            request.tokens.startupId = value;
    }
    return request;
}

std::string answerLine(HandOffAnswer answer)
{
    switch (answer) {
    case HandOffAnswer::done:
        break;
    case HandOffAnswer::refusedWhileRinging:
        return std::string(refusedRingingLine);
    case HandOffAnswer::refusedWhileSnoozed:
        return std::string(refusedSnoozedLine);
    }
    return std::string(doneLine);
}

std::optional<HandOffAnswer> parseAnswerLine(const std::string& line)
{
    // Compared whole, line break included, so bytes after it make the answer unknown.
    if (line == doneLine)
        return HandOffAnswer::done;
    if (line == refusedRingingLine)
        return HandOffAnswer::refusedWhileRinging;
    if (line == refusedSnoozedLine)
        return HandOffAnswer::refusedWhileSnoozed;
    return std::nullopt;
}

} // namespace quellora::platform
