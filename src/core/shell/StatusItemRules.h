#pragma once

#include "core/companion/MenuBarMood.h"

namespace quellora {

struct Garden;

// A user who has woken up at least once and lost the streak; a garden that
// never saw a wake-up is not wilted.
bool gardenWilted(const Garden& garden);

// Wilted wins at any hour; otherwise the companion sleeps from 21:30 to 05:00.
MenuBarMood menuBarMood(bool gardenWilted, double fractionalHour);

} // namespace quellora
