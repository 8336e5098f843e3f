#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>

namespace quellora::ui {

// Round light added straight into a premultiplied layer, in its pixels, with
// antialiased edges and saturating like additive composition. The evolution
// adds over a hundred of these at every display refresh; measured from the
// distance to the centre they cost far less than shapes through a painter.

// A circle's outline of `width` around `centre`, in `colour` at `opacity`.
void addRing(QImage& layer, QPointF centre, double radius, double width, const QColor& colour, double opacity);

// A mote: a soft glow fading linearly from `glowOpacity` at the centre to
// nothing at `glowRadius`, and over it a solid core of `coreRadius` at
// `coreOpacity`, both in `colour`. `layer` holds the picture's rows from
// `top` on, and `centre` is in the picture's pixels.
void addGlowDot(QImage& layer, int top, QPointF centre, double glowRadius, double glowOpacity, double coreRadius,
                double coreOpacity, const QColor& colour);

} // namespace quellora::ui
