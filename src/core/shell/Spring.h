#pragma once

namespace quellora {

// A damped spring that moves from 0 to 1, described the way designers tune it:
// `response` is the period of the undamped oscillation in seconds, `damping`
// the fraction of critical damping (below 1 it overshoots a little).
struct Spring {
    double response = 0.4;
    double damping = 0.86;

    // Position at `seconds` after the start (0 at 0, settling at 1).
    double progress(double seconds) const;
    // The time after which the position stays within `epsilon` of 1.
    double settlingTime(double epsilon = 0.001) const;
};

// The spring of every screen change in the main window.
inline constexpr Spring kRouteSpring{0.4, 0.86};

} // namespace quellora
