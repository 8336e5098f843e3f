#pragma once

#include <QPainterPath>
#include <QRectF>

namespace quellora::ui {

// A rounded rectangle with continuous ("squircle") corners: each corner eases
// out of the straight edge over 1.5 radii instead of meeting a circular arc
// abruptly, which is how the kit's cards, buttons and pills are shaped. A
// radius of half the short side or more gives a capsule.
QPainterPath continuousRoundedRect(const QRectF& rect, qreal radius);

// A capsule (fully rounded ends) in `rect`.
QPainterPath capsule(const QRectF& rect);

} // namespace quellora::ui
