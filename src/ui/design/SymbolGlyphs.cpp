/*
 * Supplies the pens, brushes and outline shapes that symbol drawings are built from, in units of
 * the 24 x 24 grid. The shape functions return plain paths and touch no painter, so a caller can
 * subtract or combine them before drawing. stroke and fill each replace both pen and brush and
 * restore neither, so their settings stay in force until something changes them again.
 */
#include "ui/design/SymbolGlyphs.h"

#include <QPainter>
#include <QPainterPathStroker>

namespace quellora::ui::glyphs {

QPen strokePen(const QColor& colour, qreal width)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void stroke(QPainter& painter, const QColor& colour, qreal width)
{
    painter.setPen(strokePen(colour, width));
    painter.setBrush(Qt::NoBrush);
}

void fill(QPainter& painter, const QColor& colour)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
}

// Caps and joins match strokePen, so a mark cut out of a solid has the same round ends as one
// drawn as a line.
QPainterPath outlineOf(const QPainterPath& path, qreal width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path);
}

QPainterPath disc()
{
    QPainterPath shape;
    shape.addEllipse(QRectF(2, 2, 20, 20));
    return shape;
}

// A disc with a smaller disc taken out of its upper right.
QPainterPath crescent()
{
    QPainterPath moon;
    moon.addEllipse(QRectF(2, 6, 16, 16));
    QPainterPath bite;
    bite.addEllipse(QRectF(8, 2.5, 14, 14));
    return moon.subtracted(bite);
}

QPainterPath speakerBody()
{
    QPainterPath speaker;
    speaker.moveTo(3, 9);
    speaker.lineTo(7, 9);
    speaker.lineTo(12.5, 4.2);
    speaker.lineTo(12.5, 19.8);
    speaker.lineTo(7, 15);
    speaker.lineTo(3, 15);
    speaker.closeSubpath();
    return speaker;
}

QPainterPath bellBody()
{
    QPainterPath body;
    body.moveTo(12, 3.2);
    body.cubicTo(16.4, 3.2, 18.2, 6.6, 18.2, 10.2);
    body.lineTo(18.2, 14.2);
    body.lineTo(20.4, 17.2);
    body.lineTo(3.6, 17.2);
    body.lineTo(5.8, 14.2);
    body.lineTo(5.8, 10.2);
    body.cubicTo(5.8, 6.6, 7.6, 3.2, 12, 3.2);
    body.closeSubpath();
    // The lower ellipse starts at y = 17.9, below the rim at 17.2, so it stays a separate piece.
    body.addEllipse(QRectF(9.6, 17.9, 4.8, 3.6));
    body.addEllipse(QRectF(10.8, 1.6, 2.4, 2.4));
    return body.simplified();
}

QPainterPath cursorArrowShape()
{
    QPainterPath arrow;
    arrow.moveTo(6, 3);
    arrow.lineTo(6, 19.5);
    arrow.lineTo(10.2, 15.6);
    arrow.lineTo(13.2, 21.6);
    arrow.lineTo(16, 20.2);
    arrow.lineTo(13.1, 14.4);
    arrow.lineTo(18.6, 14.2);
    arrow.closeSubpath();
    return arrow;
}

// The path is left open and is meant for stroke, not fill, which would close it into a solid. With
// topLeft (13.5, 2) and size 4.5 it ends at (18, 6.5).
QPainterPath zee(QPointF topLeft, qreal size)
{
    QPainterPath z;
    z.moveTo(topLeft);
    z.lineTo(topLeft.x() + size, topLeft.y());
    z.lineTo(topLeft.x(), topLeft.y() + size);
    z.lineTo(topLeft.x() + size, topLeft.y() + size);
    return z;
}

} // namespace quellora::ui::glyphs
