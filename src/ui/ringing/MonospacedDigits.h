#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace quellora::ui {

// Draws `text` centred in `rect` with every digit in a cell as wide as the
// widest digit, so a ticking count does not shift sideways; other characters
// keep their own width. Uses the painter's pen.
void paintMonospacedDigits(QPainter& painter, const QFont& font, const QString& text, const QRectF& rect);

} // namespace quellora::ui
