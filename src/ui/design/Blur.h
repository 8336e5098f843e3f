#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>

class QPainter;

namespace quellora::ui {

// A Gaussian-looking blur of a premultiplied ARGB image with standard
// deviation `sigma` in pixels: three box passes each way. Large blurs are done
// on a downscaled copy and scaled back up, which looks the same at a fraction
// of the cost.
QImage blurred(const QImage& image, qreal sigma);

// The soft shadow a picture casts: its coverage in `colour`, blurred by
// `blurRadius` points (the platform's shadow radius, about twice the
// Gaussian's sigma), at the picture's own size and pixel ratio.
QImage softShadowOf(const QImage& picture, const QColor& colour, qreal blurRadius);

// A soft shadow of `shape` in `colour`, blurred by `blurRadius` points and
// moved by `offset`, painted under whatever is drawn next.
void paintShadow(QPainter& painter, const QPainterPath& shape, const QColor& colour, qreal blurRadius,
                 QPointF offset);

} // namespace quellora::ui
