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
};

// The flag that selects a mode, e.g. "--selftest".
std::string_view commandLineFlag(CommandLineMode mode);

// Looks for a mode flag anywhere in the argument list (program path included).
// A flag counts only as a whole, exact, case-sensitive argument: "--Selftest" or
// "--selftest=1" is no mode, so the program starts normally.
std::optional<CommandLineMode> findCommandLineMode(const std::vector<std::string>& arguments);

} // namespace quellora
