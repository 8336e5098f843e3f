#pragma once

#include "core/model/Settings.h"
#include "core/ports/Clock.h"
#include "ui/ringing/RingingWindowController.h"

#include <functional>

namespace quellora::app {

// The wake-up screen each ring window shows, with the screens it hosts that
// other parts of the program draw. `settings` is read when a screen is built.
ui::RingViewFactory ringScreenFactory(const Clock& clock, std::function<Settings()> settings);

} // namespace quellora::app
