#pragma once

#include <QString>

namespace quellora::platform {

// Turns the X server's display back on: ends its screen saver and, where
// the server manages the monitor's power, forces the monitor on. False when
// there is no such display to reach (not on X11, or it cannot be opened).
bool wakeX11Display(const QString& displayName);

} // namespace quellora::platform
