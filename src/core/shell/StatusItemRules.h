#pragma once

#include "core/companion/MenuBarMood.h"

namespace quellora {

// Wilted wins at any hour; otherwise the companion sleeps from 21:30 to 05:00.
MenuBarMood menuBarMood(bool gardenWilted, double fractionalHour);

} // namespace quellora
