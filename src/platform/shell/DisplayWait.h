#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace quellora::platform {

// The display variables a graphical session gives the user's service manager
// (DISPLAY, WAYLAND_DISPLAY, XAUTHORITY; QT_QPA_PLATFORM where a test names
// its platform) out of `systemctl --user show-environment`'s lines. Values
// that systemctl had to quote are left out. Empty when no display is named.
std::map<std::string, std::string> displayVariables(const std::string& showEnvironmentOutput);

// A start by the timer may come before the graphical session exists (at boot,
// before login) or from a session that never tells its service manager
// (until it does). Asks the user's service manager for a display every
// `interval`, and once one is named, sets its variables in this process and
// returns true. Before each wait `stopWaiting` is asked: true (another
// instance came up meanwhile) ends the wait with false.
bool waitForDisplay(std::chrono::milliseconds interval, const std::function<bool()>& stopWaiting);

} // namespace quellora::platform
