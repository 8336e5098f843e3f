#pragma once

#include <thread>

namespace quellora::platform {

// Loads, on a thread of its own, what the first window needs from files and
// what its own start-up does not touch: the time-zone database (a walk over
// every folder of zoneinfo) and the font configuration (dozens of XML files).
// Meanwhile the main thread sets up the engine and builds the window; a first
// use of the database there waits for the load under way. Made once the
// display is open, so that it does not compete with the display's own
// set-up; waits for the thread when destroyed.
class StartupWarmUp {
public:
    StartupWarmUp();
    ~StartupWarmUp();
    StartupWarmUp(const StartupWarmUp&) = delete;
    StartupWarmUp& operator=(const StartupWarmUp&) = delete;

private:
    std::jthread m_thread;
};

} // namespace quellora::platform
