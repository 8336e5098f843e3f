#pragma once

#include "core/shell/CommandLineMode.h"

namespace quellora::app {

// Runs a command-line mode to its end and returns the process's exit status.
// A mode this build does not include says so in one line and fails.
int runCommandLineMode(CommandLineMode mode, int argc, char** argv);

} // namespace quellora::app
