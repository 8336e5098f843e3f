/*
 * Draws named symbols from plain painter shapes, all laid out on a grid of 24 by 24 units.
 * paintHomeSymbol looks the name up in the table that glyphs() holds, moves and scales the painter
 * so that the grid fills the middle of the target box, and then runs the drawing found there. A
 * name outside the table goes to paintSymbol with the caller's box untouched. The drawings set pen
 * and brush as they need and leave them so, because paintHomeSymbol saves the painter before them
 * and restores it after.
 */
#include "ui/home/HomeSymbols.h"

#include "ui/design/Symbols.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <map>

namespace quellora::ui {

namespace {

using Glyph = std::function<void(QPainter&, const QColor&)>;

// The width is in grid units and grows with the symbol: 3 becomes 1.5 when the grid is drawn at 12
// x 12. Round caps reach half the width past each end point, so leave that much room at the grid's
// edge.
QPen line(const QColor& colour, qreal width)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// The brush is cleared because several drawings fill a shape first; with that brush left in place,
// a later closed shape would be filled as well.
void stroke(QPainter& p, const QColor& c, qreal width)
{
    p.setPen(line(c, width));
    p.setBrush(Qt::NoBrush);
}

void fill(QPainter& p, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
}

void checkmark(QPainter& p, const QColor& c)
{
    stroke(p, c, 3);
    p.drawPolyline(QPolygonF{{4.5, 12.5}, {9.5, 17.5}, {19.5, 6.5}});
}

// A filled disc with a mark cut out of it.
void badge(QPainter& p, const QColor& c, const std::function<void(QPainterPath&)>& mark)
{
    QPainterPath disc;
    disc.addEllipse(QRectF(2, 2, 20, 20));
    QPainterPath cut;
    // The mark may either add to the empty path or replace it whole: exclamationCircle does the
    // first, checkCircle the second. Taking it out of the disc leaves a real hole, so whatever
    // lies behind the symbol shows through it.
    mark(cut);
    fill(p, c);
    p.drawPath(disc.subtracted(cut));
}

void checkCircle(QPainter& p, const QColor& c)
{
    badge(p, c, [](QPainterPath& cut) {
        QPainterPathStroker stroker;
        stroker.setWidth(2.4);
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::RoundJoin);
        QPainterPath tick;
        tick.moveTo(7.5, 12.5);
        tick.lineTo(10.8, 15.6);
        tick.lineTo(16.5, 8.8);
        // An open line encloses no strip that could be cut out, so the tick is first turned into
        // the outline of a 2.4 wide stroke.
        cut = stroker.createStroke(tick);
    });
}

void exclamationCircle(QPainter& p, const QColor& c)
{
    badge(p, c, [](QPainterPath& cut) {
        // Bar and dot share the centre line x = 12 (10.8 + 1.2 and 10.6 + 1.4). A corner radius of
        // half the bar's width makes its ends round.
        cut.addRoundedRect(QRectF(10.8, 6, 2.4, 8.5), 1.2, 1.2);
        cut.addEllipse(QRectF(10.6, 15.8, 2.8, 2.8));
    });
}

// A disc of radius 8 about (11, 12) loses a disc of radius 7 about (16, 8), which leaves a
// crescent open to the upper right. moonStars and moonZzz put their marks in that opening.
void moon(QPainter& p, const QColor& c)
{
    QPainterPath disc;
    disc.addEllipse(QRectF(3, 4, 16, 16));
    QPainterPath bite;
    bite.addEllipse(QRectF(9, 1, 14, 14));
    fill(p, c);
    p.drawPath(disc.subtracted(bite));
}

void moonStars(QPainter& p, const QColor& c)
{
    moon(p, c);
    fill(p, c);
    p.drawEllipse(QPointF(18, 6), 1.6, 1.6);
    // The moon's disc ends at x = 19 and this dot starts at 20.5 - 1.1 = 19.4, so the two stay
    // apart.
    p.drawEllipse(QPointF(20.5, 12), 1.1, 1.1);
}

void moonZzz(QPainter& p, const QColor& c)
{
    moon(p, c);
    // The moon leaves its fill set; changing to a stroke keeps the zigzag an open line.
    stroke(p, c, 1.6);
    p.drawPolyline(QPolygonF{{15, 3}, {20, 3}, {15, 8.5}, {20, 8.5}});
}

void chevronUp(QPainter& p, const QColor& c)
{
    stroke(p, c, 3);
    p.drawPolyline(QPolygonF{{4, 15.5}, {12, 8}, {20, 15.5}});
}

void plus(QPainter& p, const QColor& c)
{
    stroke(p, c, 3.2);
    p.drawLine(QPointF(12, 4), QPointF(12, 20));
    p.drawLine(QPointF(4, 12), QPointF(20, 12));
}

void chart(QPainter& p, const QColor& c)
{
    fill(p, c);
    // The three bars differ in top and height but share the bottom edge y = 21 (12 + 9, 4 + 17, 8
    // + 13), with gaps of 2.25 between them.
    p.drawRoundedRect(QRectF(3, 12, 4.5, 9), 1.2, 1.2);
    p.drawRoundedRect(QRectF(9.75, 4, 4.5, 17), 1.2, 1.2);
    p.drawRoundedRect(QRectF(16.5, 8, 4.5, 13), 1.2, 1.2);
}

void gear(QPainter& p, const QColor& c)
{
    QPainterPath teeth;
    for (int i = 0; i < 8; ++i) {
        QTransform turn;
        // The move is called first but acts last on the points: a tooth made about the origin,
        // pointing up, is turned there and then carried to the grid's centre.
        turn.translate(12, 12);
        turn.rotate(i * 45.0);
        QPainterPath tooth;
        tooth.addRoundedRect(QRectF(-2.2, -11, 4.4, 6), 1, 1);
        teeth.addPath(turn.map(tooth));
    }
    QPainterPath body;
    body.addEllipse(QPointF(12, 12), 7.5, 7.5);
    QPainterPath hole;
    hole.addEllipse(QPointF(12, 12), 3, 3);
    fill(p, c);
    // Teeth reach from radius 5 to 11 and the body to 7.5, so they overlap. Uniting them keeps the
    // overlap solid, where the path's default odd-even fill would leave gaps in it.
    p.drawPath(body.united(teeth).subtracted(hole));
}

void sun(QPainter& p, const QColor& c)
{
    fill(p, c);
    p.drawEllipse(QPointF(12, 12), 5, 5);
    stroke(p, c, 2);
    for (int i = 0; i < 8; ++i) {
        // Eight rays, 45 degrees apart, run from radius 7.5 to 10. Their round caps add 1 at each
        // end, so 1.5 units stay free around the disc of radius 5.
        const double a = i * M_PI / 4;
        p.drawLine(QPointF(12 + 7.5 * std::cos(a), 12 + 7.5 * std::sin(a)),
                   QPointF(12 + 10 * std::cos(a), 12 + 10 * std::sin(a)));
    }
}

void speaker(QPainter& p, const QColor& c, int waves)
{
    fill(p, c);
    p.drawPolygon(QPolygonF{{2, 9}, {6, 9}, {11, 4.5}, {11, 19.5}, {6, 15}, {2, 15}});
    stroke(p, c, 1.8);
    for (int i = 0; i < waves; ++i) {
        // The radii are 4, 7.5 and 11, about the point (11, 12) on the speaker's edge. Three waves
        // reach x = 22 plus half the pen; a fourth, of radius 14.5, would leave the grid.
        const double r = 4 + i * 3.5;
        // Qt counts arc angles in sixteenths of a degree: this is the quarter from -45 to 45
        // degrees, facing right.
        p.drawArc(QRectF(11 - r, 12 - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
    }
}

void battery(QPainter& p, const QColor& c)
{
    stroke(p, c, 1.6);
    p.drawRoundedRect(QRectF(2, 7, 18, 10), 2.5, 2.5);
    fill(p, c);
    p.drawRoundedRect(QRectF(20.5, 10, 2, 4), 1, 1);
    p.drawRoundedRect(QRectF(4, 9, 4, 6), 1, 1);
}

void power(QPainter& p, const QColor& c)
{
    stroke(p, c, 2.4);
    // From 120 degrees the arc runs 300 degrees anticlockwise and ends at 60, which leaves a gap
    // of 60 degrees centred on the top for the upright line.
    p.drawArc(QRectF(4, 4.5, 16, 16), 120 * 16, 300 * 16);
    p.drawLine(QPointF(12, 2.5), QPointF(12, 11));
}

void eye(QPainter& p, const QColor& c)
{
    QPainterPath shape;
    shape.moveTo(1.5, 12);
    // A quadratic curve gets only halfway to its control point: with the control at y = 1 the lid
    // peaks at 6.5, and the lower one ends at 17.5.
    shape.quadTo(12, 1, 22.5, 12);
    shape.quadTo(12, 23, 1.5, 12);
    QPainterPath pupil;
    pupil.addEllipse(QPointF(12, 12), 3.4, 3.4);
    fill(p, c);
    p.drawPath(shape.subtracted(pupil));
    // This disc of radius 1.8 sits in the hole of radius 3.4, so a clear ring 1.6 wide remains
    // around it.
    p.drawEllipse(QPointF(12, 12), 1.8, 1.8);
}

void walker(QPainter& p, const QColor& c)
{
    fill(p, c);
    p.drawEllipse(QPointF(13, 4), 2.4, 2.4);
    stroke(p, c, 2.6);
    p.drawPolyline(QPolygonF{{8, 12}, {11, 8.5}, {15, 9}, {17.5, 12.5}});
    p.drawPolyline(QPolygonF{{12.5, 9}, {11.5, 15}, {8, 21}});
    // This leg starts at (11.5, 15), the bend of the line before it, so that both legs meet at the
    // hip.
    p.drawPolyline(QPolygonF{{11.5, 15}, {15.5, 17}, {16, 21.5}});
    stroke(p, c, 1.6);
    p.drawLine(QPointF(2, 10), QPointF(5, 10));
    p.drawLine(QPointF(1, 14), QPointF(5, 14));
}

const std::map<QString, Glyph>& glyphs()
{
    // Built at the first call and kept for the program's life. A name listed here wins over the
    // same name in paintSymbol, and it must match exactly.
    static const std::map<QString, Glyph> table{
        {QStringLiteral("checkmark"), checkmark},
        {QStringLiteral("checkmark.circle.fill"), checkCircle},
        {QStringLiteral("exclamationmark.circle.fill"), exclamationCircle},
        {QStringLiteral("moon.stars.fill"), moonStars},
        {QStringLiteral("moon.zzz.fill"), moonZzz},
        {QStringLiteral("chevron.up"), chevronUp},
        {QStringLiteral("plus"), plus},
        {QStringLiteral("chart.bar.fill"), chart},
        {QStringLiteral("gearshape.fill"), gear},
        {QStringLiteral("sun.max.fill"), sun},
        {QStringLiteral("speaker.wave.1.fill"), [](QPainter& p, const QColor& c) { speaker(p, c, 1); }},
        {QStringLiteral("speaker.wave.2.fill"), [](QPainter& p, const QColor& c) { speaker(p, c, 2); }},
        {QStringLiteral("speaker.wave.3.fill"), [](QPainter& p, const QColor& c) { speaker(p, c, 3); }},
        {QStringLiteral("battery.25percent"), battery},
        {QStringLiteral("power"), power},
        {QStringLiteral("eye.fill"), eye},
        {QStringLiteral("figure.walk.motion"), walker},
    };
    return table;
}

} // namespace

void paintHomeSymbol(QPainter& painter, const QString& name, const QRectF& rect, const QColor& colour)
{
    const auto found = glyphs().find(name);
    if (found == glyphs().end()) {
        paintSymbol(painter, name, rect, colour);
        return;
    }
    const qreal side = std::min(rect.width(), rect.height());
    // An empty box draws nothing. The test comes after the fallback, so paintSymbol is handed
    // empty boxes too.
    if (side <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The move comes before the scale, so it counts in the caller's units. A box of 36 x 12 at the
    // origin has side 12: the grid starts at (12, 0), is scaled by 0.5 and ends at (24, 12).
    painter.translate(rect.center().x() - side / 2, rect.center().y() - side / 2);
    painter.scale(side / 24.0, side / 24.0);
    found->second(painter, colour);
    painter.restore();
}

} // namespace quellora::ui
