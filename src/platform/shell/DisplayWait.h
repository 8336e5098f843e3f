#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace quellora::platform {

// Whether these variables let the program open its windows. Only DISPLAY and
// WAYLAND_DISPLAY name a display: QT_QPA_PLATFORM merely picks how to reach
// one (users set it to wayland for the whole session, long before a display
// exists), unless the first platform it names needs none (offscreen,
// minimal): the others are only where Qt falls back to.
bool namesDisplay(const std::map<std::string, std::string>& variables);

// namesDisplay() of this process's own environment.
bool processHasDisplay();

// The display variables a graphical session gives the user's service manager
// (DISPLAY, WAYLAND_DISPLAY, XAUTHORITY, QT_QPA_PLATFORM) out of
// `systemctl --user show-environment`'s lines. Values that systemctl had to
// quote are left out. Empty when they name no display (namesDisplay()).
std::map<std::string, std::string> displayVariables(const std::string& showEnvironmentOutput);

// A start by the timer may come before the graphical session exists (at boot,
// before login) or from a session that never tells its service manager
// (until it does). Asks the user's service manager for a display every
// `interval`, and once one is named, sets its variables in this process and
// returns true. Before each wait `stopWaiting` is asked: true (another
// instance came up meanwhile) ends the wait with false.
bool waitForDisplay(std::chrono::milliseconds interval, const std::function<bool()>& stopWaiting);

} // namespace quellora::platform
