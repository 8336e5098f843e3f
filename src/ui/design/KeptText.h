#pragma once

#include <QRectF>
#include <QString>

class QPainter;

namespace quellora::ui {

// Draws `text` centred in `box` with the painter's font and pen, to the
// pixel as QPainter::drawText(box, Qt::AlignCenter, text) draws it, from a
// text layout kept for the last few texts and fonts of this thread: a word
// drawn at every frame of an animation (a sleeping companion's letters) is
// shaped once, not once a frame. One line, no wrapping, no clipping.
void drawKeptCentredText(QPainter& painter, const QRectF& box, const QString& text);

} // namespace quellora::ui
