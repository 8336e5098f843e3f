#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace quellora::ui {

// Text whose digits all take the width of the widest digit, so a counter does
// not jitter as it counts ("digits of equal width"). Other characters keep
// their own width.
qreal tabularWidth(const QFont& font, const QString& text);
// Draws `text` in the painter's pen, aligned in `rect` as `alignment` says
// (left, right or centred across; centred down).
void drawTabularText(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QFont& font,
                     const QString& text);

} // namespace quellora::ui
