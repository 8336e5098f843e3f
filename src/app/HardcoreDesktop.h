#pragma once

#include "core/ports/OtherWindowList.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace quellora::app {

// The window list the wake-up check panel avoids bottom bars with: read from
// X11; on Wayland the compositor tells clients nothing of other windows, so
// the panel keeps to the display's available area (said once in the log).
std::unique_ptr<OtherWindowList> makeOtherWindowList();

// Keeps a window on every virtual desktop (X11); empty where the desktop
// decides that itself (Wayland).
std::function<void(QWidget&)> everyDesktopKeeper();

// The settings file of the interface's user defaults, beside the state file.
QString userDefaultsFile(const std::string& dataFolder);

} // namespace quellora::app
