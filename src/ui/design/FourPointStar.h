#pragma once

#include <QPainterPath>
#include <QRectF>

namespace quellora::ui {

// The four-pointed sparkle fitted in `rect`, touching the middle of each side
// of the square centred in it.
QPainterPath fourPointStar(const QRectF& rect);

} // namespace quellora::ui
