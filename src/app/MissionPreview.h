#pragma once

namespace quellora::app {

// "--preview-mission": one wake-up mission in a window of its own, outside
// any ring. Prints "window <number>" once the window is on screen and
// "SOLVED" at the mission's first report, then ends with status 0. It reads
// the settings and the garden from the state file without ever writing it,
// and never touches the imported sounds.
int runMissionPreview(int argc, char** argv);

} // namespace quellora::app
