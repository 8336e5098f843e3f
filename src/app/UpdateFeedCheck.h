#pragma once

namespace quellora::app {

// "--check-update-feed": asks the build's version feed once, as the running
// program's own check does, and writes a usable answer to standard output
// (platform/update/FeedCheckChild). The running program starts it; it needs
// no display.
int runUpdateFeedCheck(int argc, char** argv);

} // namespace quellora::app
