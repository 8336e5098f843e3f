#pragma once

#include "ui/ringing/RingingWindowController.h"

namespace quellora::app {

// The ring screen the windows show until the full wake-up screen is wired
// in: the alarm's time, white on black.
ui::RingViewFactory plainRingViewFactory();

} // namespace quellora::app
