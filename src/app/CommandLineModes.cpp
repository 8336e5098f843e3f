/*
 * Maps each command-line mode to the function that carries it out and passes that function's
 * return value on as the exit status, while a mode without a case falls through to a line on
 * stderr and the failure status.
 */
#include "app/CommandLineModes.h"

#include "app/EvolutionPreview.h"
#include "app/EvolutionRender.h"
#include "app/HardcoreCheckPreview.h"
#include "app/MissionPreview.h"
#include "app/Program.h"
#include "app/UpdateFeedCheck.h"
#include "app/selftest/SelfTest.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace quellora::app {

namespace {

int unavailable(CommandLineMode mode)
{
    const std::string line = "Quellora: " + std::string(commandLineFlag(mode)) + " is not available in this build.\n";
    std::fputs(line.c_str(), stderr);
    return modeUnavailable;
}

} // namespace

int runCommandLineMode(CommandLineMode mode, int argc, char** argv)
{
    switch (mode) {
    case CommandLineMode::previewMission:
        return runMissionPreview(argc, argv);
    case CommandLineMode::previewHardcoreCheck:
        return runHardcoreCheckPreview(argc, argv);
    case CommandLineMode::renderEvolution:
        return runEvolutionRender(argc, argv);
    case CommandLineMode::previewEvolution:
        return runEvolutionPreview(argc, argv);
    case CommandLineMode::selfTest:
        return selftest::run(argc, argv, std::cout);
    case CommandLineMode::checkUpdateFeed:
        return runUpdateFeedCheck(argc, argv);
    }
    // Sits after the switch rather than in a default case, so a compiler that warns about
    // unhandled enumerators can still point out a new mode here.
    return unavailable(mode);
}

} // namespace quellora::app
