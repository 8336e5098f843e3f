/*
 * Measures and draws text one character at a time, giving each digit a cell as wide as the font's
 * widest digit. Measuring and drawing take their steps from the same helper, so the width used for
 * alignment is the width the drawn text takes up.
 */
#include "ui/missions/TabularText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace quellora::ui {

namespace {

qreal digitCell(const QFontMetricsF& metrics)
{
    qreal widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QChar::fromLatin1(digit)));
    return widest;
}

qreal advance(const QFontMetricsF& metrics, qreal cell, QChar character)
{
    return character.isDigit() ? cell : metrics.horizontalAdvance(character);
}

} // namespace

qreal tabularWidth(const QFont& font, const QString& text)
{
    const QFontMetricsF metrics(font);
    const qreal cell = digitCell(metrics);
    qreal width = 0;
    for (const QChar character : text)
        width += advance(metrics, cell, character);
    return width;
}

void drawTabularText(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QFont& font,
                     const QString& text)
{
    const QFontMetricsF metrics(font);
    const qreal cell = digitCell(metrics);
    const qreal width = tabularWidth(font, text);
    qreal x = rect.left();
    // For text 40 wide in a rect 100 wide at 0, right gives 60 and centred gives 30; with neither
    // flag x stays at the left edge.
    if (alignment & Qt::AlignRight)
        x = rect.right() - width;
    else if (alignment & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - width) / 2;
    const qreal height = metrics.height();
    // Without AlignTop the text is centred down: a height of 20 in a rect of 50 starts 15 below
    // its top.
    const qreal y = (alignment & Qt::AlignTop) ? rect.top() : rect.top() + (rect.height() - height) / 2;
    painter.save();
    painter.setFont(font);
    for (const QChar character : text) {
        const qreal step = advance(metrics, cell, character);
        // Each digit sits centred in its cell.
        painter.drawText(QRectF(x, y, step, height), Qt::AlignCenter, QString(character));
        x += step;
    }
    painter.restore();
}

} // namespace quellora::ui
