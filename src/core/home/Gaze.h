#pragma once

namespace quellora::home {

struct GazeVector {
    double x = 0;
    double y = 0;
    bool operator==(const GazeVector&) const = default;
};

// Where the companion's eyes turn for a pointer `offset` points from its
// centre (y down): halfway at 240 pt, approaching full deflection far away,
// straight ahead within 1 pt.
GazeVector gazeTarget(GazeVector offset);
// One smoothing step of the eyes: 0.16 of the way towards the target.
GazeVector gazeStep(GazeVector current, GazeVector target);

} // namespace quellora::home
