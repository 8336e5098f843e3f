#pragma once

namespace quellora::app {

// The command-line mode that shows the wake-up check panel on its own, filled
// by simulated progress: prints the panel's frame, finishes when the orb is
// full and ends the process with status 0 a moment later. Never touches the
// state file.
int runHardcoreCheckPreview(int argc, char** argv);

} // namespace quellora::app
