#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quellora {

// The modes the program runs instead of the alarm clock, in the order they are
// looked for: the first one present wins.
enum class CommandLineMode {
    selfTest,
    previewHardcoreCheck,
    previewMission,
    renderEvolution,
    previewEvolution,
    // The day's update check, run by the program itself in a child process;
    // not for people, so "--help" leaves it out.
    checkUpdateFeed,
};

// The flag that selects a mode, e.g. "--selftest".
std::string_view commandLineFlag(CommandLineMode mode);

// Looks for a mode flag anywhere in the argument list (program path included).
// A flag counts only as a whole, exact, case-sensitive argument: "--Selftest" or
// "--selftest=1" is no mode, so the program starts normally.
std::optional<CommandLineMode> findCommandLineMode(const std::vector<std::string>& arguments);

// The argument our own login and timer starts carry (the systemd units, the
// autostart entry). Such a start that finds the clock running leaves its
// window alone, and one that finds no display waits for it. No mode: the
// program starts normally.
inline constexpr std::string_view launchAgentFlag = "--launch-agent";

bool startedByLaunchAgent(const std::vector<std::string>& arguments);

// Asks the running alarm clock to quit, as the tray menu's Quit does, for a
// desktop whose tray shows no menu. No mode: it starts no clock of its own.
inline constexpr std::string_view quitFlag = "--quit";

bool asksToQuit(const std::vector<std::string>& arguments);

// "--help" and "--version": answered before any mode and before the hand-off
// to a running alarm clock. Matched like the modes (a whole, exact argument
// anywhere in the list); "--help" wins when both are given.
enum class InformationRequest {
    help,
    version,
};

std::optional<InformationRequest> findInformationRequest(const std::vector<std::string>& arguments);

// What "--help" prints: how to start the program, its modes and their options.
std::string usageText();

// What "--version" prints, e.g. "Quellora 1.4".
std::string versionText(const std::optional<std::string>& version);

} // namespace quellora
