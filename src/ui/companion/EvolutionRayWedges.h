#pragma once

#include <QImage>
#include <QPointF>

#include <vector>

namespace quellora::ui {

// A wedge of light from the centre, between the directions `from` and `to`
// (radians, to − from below π), reaching past every edge of the layer.
struct RayWedge {
    double from = 0;
    double to = 0;
    double opacity = 0;
};

// Adds `light` (an image of the whole picture) to `layer` inside each wedge
// around `centre` (in the picture's pixels), at the wedge's opacity, with
// antialiased edges, saturating like additive composition. `layer` is as
// wide as the picture and holds its rows from `top` on, so the light can be
// added a band of rows at a time. The rays of the evolution cross the whole
// screen at every refresh; filled here row by row they cost a small part of
// what the general path filler takes for them.
void addRayWedges(QImage& layer, int top, const QImage& light, QPointF centre, const std::vector<RayWedge>& wedges);

} // namespace quellora::ui
