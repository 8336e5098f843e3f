/*
 * Turns the star's corner points from the core geometry into a closed path of straight edges,
 * joined in the order they are given.
 */
#include "ui/design/FourPointStar.h"

#include "core/design/FourPointStar.h"

namespace quellora::ui {

QPainterPath fourPointStar(const QRectF& rect)
{
    const auto vertices = design::fourPointStarVertices({rect.x(), rect.y(), rect.width(), rect.height()});
    QPainterPath path;
    path.moveTo(vertices[0].x, vertices[0].y);
    for (std::size_t k = 1; k < vertices.size(); ++k)
        path.lineTo(vertices[k].x, vertices[k].y);
    path.closeSubpath();
    return path;
}

} // namespace quellora::ui
