#pragma once

namespace quellora::app {

// The whole life of the dovrel process: a command-line mode, a hand-off to the
// running alarm clock, or the alarm clock itself. Returns the exit status.
int runProgram(int argc, char** argv);

// Exit status of a command-line mode that this build does not include.
inline constexpr int modeUnavailable = 69;
// Exit status when there is no graphical session to show anything on.
inline constexpr int noDisplay = 1;
// Exit status of a launch that is not the clock and could not hand off: the
// running clock did not answer, or no lock makes sure there is one clock, or
// the clock refused to quit.
inline constexpr int notTheClock = 1;

} // namespace quellora::app
