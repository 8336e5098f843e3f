/*
 * Finds the star's corners by stepping round the rectangle's centre in 45 degree turns.
 */
#include "core/design/FourPointStar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quellora::design {

std::array<Point, 8> fourPointStarVertices(const Rect& rect)
{
    const Point c = rect.centre();
    const double outer = std::min(rect.width, rect.height) / 2;
    const double inner = 0.36 * outer;
    std::array<Point, 8> vertices;
    for (std::size_t k = 0; k < vertices.size(); ++k) {
        // k = 0 is -90 degrees, which points up because y grows downwards; k = 2 is 0 degrees, the
        // right-hand point.
        const double angle = (-90.0 + 45.0 * static_cast<double>(k)) * std::numbers::pi / 180.0;
        const double radius = k % 2 == 0 ? outer : inner;
        vertices[k] = {c.x + radius * std::cos(angle), c.y + radius * std::sin(angle)};
    }
    return vertices;
}

} // namespace quellora::design
