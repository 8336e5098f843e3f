#pragma once

#include <latch>
#include <thread>

namespace quellora::platform {

// Loads, on threads of their own, what the first window needs from files and
// what its own start-up does not touch: the time-zone database (a walk over
// every folder of zoneinfo) and the font database (dozens of fontconfig XML
// files, then Qt's list of every installed font). Meanwhile the main thread
// opens the display, sets up the engine and builds the window; a first use of
// either there waits for the load under way instead of starting its own.
// Waits for its own threads when destroyed.
class StartupWarmUp {
public:
    // Made before the application: neither load needs the display.
    StartupWarmUp();
    ~StartupWarmUp();
    StartupWarmUp(const StartupWarmUp&) = delete;
    StartupWarmUp& operator=(const StartupWarmUp&) = delete;

    // Once the application exists: Qt's font database loads on the thread
    // returned as soon as fontconfig's configuration is in. The caller keeps
    // the thread until before the application ends.
    [[nodiscard]] std::jthread loadFonts();

private:
    std::latch m_fontconfigLoaded{1};
    std::jthread m_zones;
    std::jthread m_fontconfig;
};

} // namespace quellora::platform
