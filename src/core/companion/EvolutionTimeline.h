#pragma once

#include <vector>

namespace quellora::EvolutionTimeline {

// The moments, in seconds from the start of the evolution animation, at which
// the old and the new form of the companion swap: increasing, computed once.
const std::vector<double>& swapTimes();

} // namespace quellora::EvolutionTimeline
