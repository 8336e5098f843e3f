// com.dovrel.lidguard: started as root by its systemd path unit while the
// user's lid-guard request exists; keeps a closed lid from putting the
// computer to sleep while that request stays fresh.
#include "parts/CommandLine.h"
#include "parts/LidGuardHelper.h"

#include <signal.h>
#include <sys/stat.h>

#include <string>
#include <vector>

// The folders are fixed when the helper is built: a root program must not
// let its caller choose where it reads and deletes.
#ifndef LIDGUARD_BASE_FOLDER
#error "LIDGUARD_BASE_FOLDER must name the helper's root-owned folder"
#endif
#ifndef LIDGUARD_POWER_SUPPLY_FOLDER
#define LIDGUARD_POWER_SUPPLY_FOLDER "/sys/class/power_supply"
#endif
#ifndef LIDGUARD_THERMAL_FOLDER
#define LIDGUARD_THERMAL_FOLDER "/sys/class/thermal"
#endif
#ifndef LIDGUARD_BUS_FROM_ENVIRONMENT
#define LIDGUARD_BUS_FROM_ENVIRONMENT 0
#endif

using namespace quellora::lidguard;

namespace {

void requestStop(int)
{
    LidGuardHelper::s_stopRequested = 1;
}

void handleStopSignals()
{
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv, argv + argc);
    const std::optional<CommandLine> commandLine = parseCommandLine(arguments);
    if (!commandLine)
        return badCommandLine;

    const HelperPlaces places{LIDGUARD_BASE_FOLDER, LIDGUARD_POWER_SUPPLY_FOLDER, LIDGUARD_THERMAL_FOLDER,
                              LIDGUARD_BUS_FROM_ENVIRONMENT != 0};
    // The helper deletes the file it is given, so it serves only the one
    // request file that belongs to the user id it is given.
    if (commandLine->requestPath != RequestLocation{places.base, commandLine->uid}.requestPath())
        return badCommandLine;

    ::umask(022);
    handleStopSignals();
    LidGuardHelper helper(places, commandLine->uid);
    return helper.run();
}
