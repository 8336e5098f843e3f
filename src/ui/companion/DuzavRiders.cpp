/*
 * Builds the outlines for a companion's ornaments: a four-pointed star, a tilted ring above the
 * head, and one shape for each rider placed around it. Nothing is painted or kept here; positions
 * come from the motion code for the moment `t`, and the caller gets finished paths in its own
 * coordinates.
 */
#include "ui/companion/DuzavPainting.h"

#include "core/companion/DuzavMotion.h"

#include <cmath>
#include <numbers>

namespace quellora::ui {

QPainterPath duzavStar(QPointF centre, double s)
{
    const double x = centre.x();
    const double y = centre.y();
    // The inner vertices lie on the diagonals at 0.34 of the outer radius.
    const double q = 0.34 * s * std::numbers::sqrt2 / 2;
    QPainterPath path;
    path.moveTo(x, y - s);
    path.lineTo(x + q, y - q);
    path.lineTo(x + s, y);
    path.lineTo(x + q, y + q);
    path.lineTo(x, y + s);
    path.lineTo(x - q, y + q);
    path.lineTo(x - s, y);
    path.lineTo(x - q, y - q);
    path.closeSubpath();
    return path;
}

QPointF haloRingCentre(QPointF centre, double r, double t)
{
    // Qt's y grows downwards, so the minus lifts the ring. Every offset is a share of `r`: at r =
    // 100 it sits 172 above the centre before the bob.
    return {centre.x() + 0.05 * r, centre.y() - 1.72 * r + r * companion::haloBob(t)};
}

QPainterPath haloRing(QPointF centre, double r, double t)
{
    QPainterPath ring;
    ring.addEllipse(QPointF(0, 0), 0.62 * r, 0.17 * r);
    QTransform place;
    const QPointF middle = haloRingCentre(centre, r, t);
    place.translate(middle.x(), middle.y());
    // The rotation acts on the points before the translation, so the ellipse tilts about its own
    // middle.
    place.rotateRadians(-0.08);
    return place.map(ring);
}

std::vector<RiderShape> riderShapes(const Duzav& duzav, QSizeF size, double t)
{
    std::vector<RiderShape> shapes;
    for (const auto& rider : companion::riderPlacements(duzav, size.width(), size.height(), t)) {
        const QPointF centre(rider.centre.x, rider.centre.y);
        QPainterPath path;
        if (rider.star)
            path = duzavStar(centre, rider.radius);
        else
            path.addEllipse(centre, rider.radius, rider.radius);
        shapes.push_back({path, rider.star});
    }
    return shapes;
}

} // namespace quellora::ui
