#include "core/shell/CommandLineMode.h"

#include <algorithm>
#include <array>

namespace quellora {

namespace {

constexpr std::array<CommandLineMode, 5> kModesInOrder = {
    CommandLineMode::selfTest,        CommandLineMode::previewHardcoreCheck, CommandLineMode::previewMission,
    CommandLineMode::renderEvolution, CommandLineMode::previewEvolution,
};

} // namespace

std::string_view commandLineFlag(CommandLineMode mode)
{
    switch (mode) {
    case CommandLineMode::selfTest:
        return "--selftest";
    case CommandLineMode::previewHardcoreCheck:
        return "--preview-hardcore-check";
    case CommandLineMode::previewMission:
        return "--preview-mission";
    case CommandLineMode::renderEvolution:
        return "--render-evolution";
    case CommandLineMode::previewEvolution:
        return "--preview-evolution";
    }
    return {};
}

std::optional<CommandLineMode> findCommandLineMode(const std::vector<std::string>& arguments)
{
    for (const auto mode : kModesInOrder) {
        const auto flag = commandLineFlag(mode);
        if (std::any_of(arguments.begin(), arguments.end(), [flag](const std::string& arg) { return arg == flag; }))
            return mode;
    }
    return std::nullopt;
}

} // namespace quellora
