#pragma once

#include <QRectF>

#include <functional>

class QPainter;

namespace quellora::ui {

// Draws what `paint` draws as one layer at `opacity`, the way a figure fades:
// its parts cover each other first and the whole then shows through at that
// opacity, so where parts overlap it is no lighter or darker than elsewhere.
// Setting the painter's opacity instead blends each part on its own.
// `bounds`, in the painter's current coordinates, holds everything `paint`
// may draw; the layer has the device's pixels (the painter's scale included)
// and `paint` gets a painter with the same coordinates and render hints.
void paintFaded(QPainter& painter, const QRectF& bounds, double opacity, const std::function<void(QPainter&)>& paint);

} // namespace quellora::ui
