#pragma once

#include <vector>

namespace quellora::EvolutionTimeline {

// The moments, in seconds from the start of the evolution animation, at which
// the old and the new form of the companion swap: increasing, computed once.
const std::vector<double>& swapTimes();

// How much of the new form shows at t, 0...1: swings between the forms ever
// faster during the flicker, crossing 0.5 at each swap, and holds 1 from 7.6 s.
double newWeight(double t);

// The easing shared by every ramp of the scene.
// clamp(x) to 0...1, with a value that is not a number taken as 0.
double unit(double x);
// Smoothstep of unit(x).
double smooth(double x);
// The ramp (t - from) / (to - from).
inline double ramp(double t, double from, double to)
{
    return (t - from) / (to - from);
}

} // namespace quellora::EvolutionTimeline
