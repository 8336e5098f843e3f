#pragma once

#include "core/ports/Clock.h"

#include <string>

namespace quellora::ringing {

// The length of a full quiet hold that the mission area's bar measures.
inline constexpr double quietBarWindowSeconds = 40.0;

// The share of the quiet hold still to run: (until − now) / window in 0...1,
// full for anything that is not a number (a zero window at the very end).
double quietBarFraction(TimePoint until, TimePoint now, double windowSeconds);

// The bar turns from the gold-to-coral gradient to plain coral in its last quarter.
inline bool quietBarIsCoral(double fraction) { return fraction < 0.25; }

// "The mission starts over after 40 seconds without a click or a key".
std::string quietBarAccessibleText(double windowSeconds);

} // namespace quellora::ringing
