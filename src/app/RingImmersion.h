#pragma once

#include "ui/ringing/ScreenImmersion.h"

#include <memory>

namespace quellora::app {

// The immersion the desktop allows: on X11 the keyboard held for the ring,
// on Wayland full screen per display only (said once in the log), elsewhere
// nothing beyond the windows.
std::unique_ptr<ui::ScreenImmersion> makeScreenImmersion();

} // namespace quellora::app
