#pragma once

#include <optional>
#include <string>

namespace quellora::platform {

// What a launch hands the running clock so that the desktop lets it come to
// the front: Wayland's activation token (XDG_ACTIVATION_TOKEN) and the X11
// startup notification id (DESKTOP_STARTUP_ID). Either may be empty.
struct LaunchTokens {
    std::string activationToken;
    std::string startupId;

    bool empty() const { return activationToken.empty() && startupId.empty(); }
    // What a Wayland compositor takes: the activation token, or else the
    // startup id, which GNOME Shell hands a program it launches in its place
    // and accepts as one.
    const std::string& waylandToken() const { return activationToken.empty() ? startupId : activationToken; }
    bool operator==(const LaunchTokens&) const = default;
};

// This launch's tokens, as its launcher set them; a value that could not
// travel in a request line is left out.
LaunchTokens launchTokensFromEnvironment();

// One line of the hand-off, what a later launch asks of the running clock.
struct HandOffRequest {
    enum class Kind {
        bringForward, // a start by the user: show the main window
        background,   // a start by our own units: stay as it is
        quit,         // "--quit": the tray menu's Quit, from the command line
    };
    Kind kind = Kind::bringForward;
    LaunchTokens tokens; // with a bring-forward only

    bool bringForward() const { return kind == Kind::bringForward; }
};

// The request line, "activate\n" or "background\n" as ever, or "quit\n"; a
// bring-forward with tokens is "activate token=... startup-id=...\n", which a
// clock of an older version turns away (the launch then asks again plainly).
std::string requestLine(const HandOffRequest& request);
// Absent for anything that is not a request line ending in '\n'. Fields this
// version does not know are passed over, for a later version's launch.
std::optional<HandOffRequest> parseRequestLine(const std::string& line);

// The running clock's answer to a request it took. A quit it refuses says
// why, so that the launch can tell the user.
enum class HandOffAnswer {
    done,
    refusedWhileRinging,
    refusedWhileSnoozed,
};

std::string answerLine(HandOffAnswer answer);
std::optional<HandOffAnswer> parseAnswerLine(const std::string& line);

} // namespace quellora::platform
