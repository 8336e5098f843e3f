#pragma once

#include "core/design/Geometry.h"

#include <array>

namespace quellora::design {

// One drifting cloud: where it starts (fractions of the view; y is where its
// reference point sits below the top edge), its scale, its drift speed in
// points per second and the opacity of its bright top.
struct CloudRow {
    double x;
    double y;
    double unit;
    double speed;
    double strength;
};

// Back to front; larger clouds drift faster.
inline constexpr std::array<CloudRow, 6> cloudTable{{
    {0.06, 0.17, 1.15, 5.0, 1.0},
    {0.40, 0.12, 0.62, 2.6, 0.62},
    {0.70, 0.24, 0.95, 4.2, 0.96},
    {0.90, 0.14, 0.50, 2.2, 0.55},
    {0.24, 0.30, 0.70, 3.2, 0.80},
    {0.56, 0.33, 0.45, 2.0, 0.50},
}};

// A cloud sprite is 184 x 92 cloud units; its shapes are drawn around a
// reference point 54 units from its left and 56 from its top.
inline constexpr double cloudSpriteWidth = 184;
inline constexpr double cloudSpriteHeight = 92;
inline constexpr Point cloudReference{54, 56};

struct Circle {
    double x, y, diameter; // bounding square, cloud units from the reference point
};
inline constexpr std::array<Circle, 5> cloudPuffs{{
    {-48, -12, 40},
    {-27, -27, 54},
    {-3, -50, 70},
    {41, -34, 58},
    {79, -14, 42},
}};
inline constexpr Rect cloudBase{-44, 2, 162, 27}; // corner radius 13.5
inline constexpr double cloudBaseRadius = 13.5;

// Seconds for one pass of a cloud from fully hidden at the left (x = -w) to
// the right edge of a view `viewWidth` wide.
double cloudPassSeconds(const CloudRow& row, double viewWidth);

// The fraction of its pass at which a cloud starts, so that at time 0 its left
// edge is at x * width; never a full pass (at most 0.999).
double cloudStartFraction(const CloudRow& row, double viewWidth);

// The sprite's frame in a view of `view` size after `elapsed` seconds of drift:
// it moves right at its speed and re-enters from the left, forever.
Rect cloudFrame(const CloudRow& row, Size view, double elapsed);

} // namespace quellora::design
