#pragma once

namespace quellora::design {

// A damped spring pulling a value towards its target, described as the
// interface describes its motions: `response` is the period of the undamped
// oscillation in seconds, `damping` 1 means no overshoot.
struct SpringParameters {
    double response = 0.2;
    double damping = 1.0;
};

struct SpringState {
    double value = 0;
    double velocity = 0;
};

// The state `dt` seconds later (exact for any step length, so a late frame
// never destabilises it).
SpringState springStep(SpringState state, double target, double dt, SpringParameters spring);

// Close enough to rest to stop animating.
bool springSettled(SpringState state, double target, double tolerance = 1e-3);

} // namespace quellora::design
