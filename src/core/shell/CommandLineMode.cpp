/*
 * Works out from the argument list what the program was asked to do: run a special mode, show help
 * or the version, quit, or start on behalf of the launch agent. The finders compare whole
 * arguments, wherever they stand in the list, and pass over those they don't know, so a mistyped
 * flag is not reported here. They don't depend on one another, and the caller decides which answer
 * counts first. The help and version texts are returned, not printed.
 */
#include "core/shell/CommandLineMode.h"

#include <algorithm>
#include <array>

namespace quellora {

namespace {

// The order is the priority when several modes are given, and the usage text promises it, so the
// two have to change together. A mode missing from this array is never found, even if
// commandLineFlag knows it.
constexpr std::array<CommandLineMode, 6> modesInOrder = {
    CommandLineMode::selfTest,        CommandLineMode::previewHardcoreCheck, CommandLineMode::previewMission,
    CommandLineMode::renderEvolution, CommandLineMode::previewEvolution,     CommandLineMode::checkUpdateFeed,
};

} // namespace

std::string_view commandLineFlag(CommandLineMode mode)
{
    // There is no default case, so a compiler that warns about unhandled enum values can point out
    // a new mode without a flag.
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
    case CommandLineMode::checkUpdateFeed:
        return "--check-update-feed";
    }
    return {};
}

std::optional<CommandLineMode> findCommandLineMode(const std::vector<std::string>& arguments)
{
    // The outer loop runs over the modes, not the arguments, so "--preview-mission math
    // --selftest" gives selfTest although it comes last.
    for (const auto mode : modesInOrder) {
        const auto flag = commandLineFlag(mode);
        // The whole argument must match; "--selftest=1" doesn't.
        if (std::any_of(arguments.begin(), arguments.end(), [flag](const std::string& arg) { return arg == flag; }))
            return mode;
    }
    return std::nullopt;
}

bool startedByLaunchAgent(const std::vector<std::string>& arguments)
{
    return std::find(arguments.begin(), arguments.end(), launchAgentFlag) != arguments.end();
}

bool asksToQuit(const std::vector<std::string>& arguments)
{
    return std::find(arguments.begin(), arguments.end(), quitFlag) != arguments.end();
}

std::optional<InformationRequest> findInformationRequest(const std::vector<std::string>& arguments)
{
    const auto given = [&arguments](std::string_view flag) {
        return std::find(arguments.begin(), arguments.end(), flag) != arguments.end();
    };
    // Help is asked for first, so it wins over the version in either order of the arguments.
    if (given("--help"))
        return InformationRequest::help;
    if (given("--version"))
        return InformationRequest::version;
    return std::nullopt;
}

std::string usageText()
{
    // The literals join into one string that ends with a line break. The defaults and ranges in it
    // are plain text, tied to no constant here, so a change to an option's values has to be
    // repeated in it.
    return "Usage: dovrel [MODE [OPTIONS]]\n"
           "\n"
           "Without a mode, starts the Quellora alarm clock, or brings forward the one already running.\n"
           "\n"
           "Modes (the first one given, in this order, wins):\n"
           "  --selftest                   run the built-in self-test; exit 0 when every check passed\n"
           "  --preview-hardcore-check     show the hardcore check panel with simulated progress\n"
           "      --progress P             progress at the start, 0 to 1 (default 0)\n"
           "      --seconds S              seconds to a full orb (default 30)\n"
           "      --idle N                 fixed idle seconds left (default: measured)\n"
           "      --screen N               display to show the panel on\n"
           "      --dark                   dark appearance\n"
           "  --preview-mission NAME       show one wake-up mission: tap, math, typing, missingSymbol,\n"
           "                               colorTiles, aim or clicks\n"
           "      --difficulty N           difficulty 1 to 5\n"
           "  --render-evolution [FOLDER]  render the companion's evolution into FOLDER\n"
           "                               (default evolution-render)\n"
           "      --from N  --to N         first and last stage, 0 to 7\n"
           "      --max-bytes N            largest movie file to write\n"
           "  --preview-evolution          show the companion's evolution full screen\n"
           "      --from N  --to N         first and last stage, 0 to 7\n"
           "\n"
           "  --quit                       quit the running alarm clock, as its tray menu's Quit does\n"
           "  --help                       show this text\n"
           "  --version                    show the version\n";
}

std::string versionText(const std::optional<std::string>& version)
{
    // Version "1.4" gives "Quellora 1.4"; a build without one gives "Quellora dev".
    return "Quellora " + version.value_or("dev") + "\n";
}

} // namespace quellora
