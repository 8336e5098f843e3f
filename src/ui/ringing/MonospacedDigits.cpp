/*
 * Lays text out character by character in cells: one pass sums the cell widths to find the centred
 * start, and a second draws each character in the middle of its own cell.
 */
#include "ui/ringing/MonospacedDigits.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace quellora::ui {

void paintMonospacedDigits(QPainter& painter, const QFont& font, const QString& text, const QRectF& rect)
{
    const QFontMetricsF metrics(font);
    qreal digitWidth = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        digitWidth = std::max(digitWidth, metrics.horizontalAdvance(QLatin1Char(digit)));
    // With a widest digit of 10 and a colon of 4, "12:34" takes 44 and starts 22 left of the
    // centre, whichever digits it shows.
    const auto widthOf = [&](QChar c) { return c.isDigit() ? digitWidth : metrics.horizontalAdvance(c); };
    qreal total = 0;
    for (const QChar c : text)
        total += widthOf(c);
    painter.save();
    painter.setFont(font);
    qreal x = rect.center().x() - total / 2;
    for (const QChar c : text) {
        const qreal cell = widthOf(c);
        painter.drawText(QRectF(x, rect.top(), cell, rect.height()), Qt::AlignCenter, QString(c));
        x += cell;
    }
    painter.restore();
}

} // namespace quellora::ui
