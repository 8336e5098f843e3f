#pragma once

#include "core/design/Geometry.h"

#include <array>

namespace quellora::design {

// The eight vertices of the four-pointed sparkle fitted in `rect`, clockwise
// on screen from the top point, alternating outer (min side / 2) and inner
// (0.36 of that) radius.
std::array<Point, 8> fourPointStarVertices(const Rect& rect);

} // namespace quellora::design
