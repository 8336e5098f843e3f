// The symbols of states and sections: round and shaped badges with a mark
// cut out of them, and the small pictograms of the settings and missions.
#include "ui/design/SymbolGlyphs.h"

#include <QPainter>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace quellora::ui::glyphs {

namespace {

// Subtracts the mark from the shape before painting, so the mark is a real hole showing whatever
// lies behind the badge, and one colour is enough.
void badge(QPainter& p, const QColor& c, const QPainterPath& shape, const QPainterPath& mark)
{
    fill(p, c);
    p.drawPath(shape.subtracted(mark));
}

// The bent line is widened into an area first. Path subtraction works on enclosed areas, so the
// bare line would cut out the triangle between its three points instead of a stroke.
QPainterPath tick(QPointF start, QPointF corner, QPointF end, qreal width)
{
    QPainterPath line;
    line.moveTo(start);
    line.lineTo(corner);
    line.lineTo(end);
    return outlineOf(line, width);
}

void checkCircle(QPainter& p, const QColor& c)
{
    badge(p, c, disc(), tick({7.5, 12.5}, {10.8, 15.6}, {16.5, 8.8}, 2.4));
}

void exclamationCircle(QPainter& p, const QColor& c)
{
    QPainterPath mark;
    // The bar ends at y = 14.5 and the dot starts at 15.8, which leaves 1.3 units of badge between
    // them. Both are centred on x = 12.
    mark.addRoundedRect(QRectF(10.8, 6, 2.4, 8.5), 1.2, 1.2);
    mark.addEllipse(QRectF(10.6, 15.8, 2.8, 2.8));
    badge(p, c, disc(), mark);
}

void infoCircle(QPainter& p, const QColor& c)
{
    QPainterPath mark;
    mark.addEllipse(QRectF(10.6, 5.4, 2.8, 2.8));
    mark.addRoundedRect(QRectF(10.8, 9.8, 2.4, 8.6), 1.2, 1.2);
    badge(p, c, disc(), mark);
}

void exclamationTriangle(QPainter& p, const QColor& c)
{
    QPainterPath triangle;
    triangle.moveTo(12, 3.2);
    triangle.lineTo(21.4, 19.8);
    triangle.lineTo(2.6, 19.8);
    triangle.closeSubpath();
    // Rounding the corners: the triangle grown by a round-joined line.
    const QPainterPath shape = triangle.united(outlineOf(triangle, 2.6));
    QPainterPath mark;
    mark.addRoundedRect(QRectF(10.9, 8.2, 2.2, 6.8), 1.1, 1.1);
    mark.addEllipse(QRectF(10.75, 16.1, 2.5, 2.5));
    badge(p, c, shape, mark);
}

// A rosette of twelve soft points.
void checkSeal(QPainter& p, const QColor& c)
{
    QPainterPath seal;
    constexpr int samples = 120;
    // The cosine runs through twelve periods, so the radius swings between 8.6 and 11 with ten
    // samples per point of the rosette. Sample 0 has radius 11 and lands at (12, 1), the top;
    // sample 5, at 15 degrees, is in a dip with radius 8.6. Sine for x and minus cosine for y make
    // the walk clockwise, and sample 120 returns to the start.
    for (int i = 0; i <= samples; ++i) {
        const double angle = 2 * std::numbers::pi * i / samples;
        const double radius = 9.8 + 1.2 * std::cos(12 * angle);
        const QPointF point(12 + radius * std::sin(angle), 12 - radius * std::cos(angle));
        if (i == 0)
            seal.moveTo(point);
        else
            seal.lineTo(point);
    }
    seal.closeSubpath();
    badge(p, c, seal, tick({7.8, 12.4}, {10.8, 15.3}, {16.2, 9}, 2.3));
}

// The outline runs clockwise from the top point down to the tip at (12, 21.6) and back up. The
// left half mirrors the right, with matching x values adding up to 24 (20.5 and 3.5, 17.2 and
// 6.8), so a change to one half needs its twin.
void shield(QPainter& p, const QColor& c)
{
    QPainterPath shape;
    shape.moveTo(12, 2.5);
    shape.cubicTo(14.8, 4.3, 17.6, 5.1, 20.5, 5.2);
    shape.lineTo(20.5, 11);
    shape.cubicTo(20.5, 16.2, 17.2, 19.6, 12, 21.6);
    shape.cubicTo(6.8, 19.6, 3.5, 16.2, 3.5, 11);
    shape.lineTo(3.5, 5.2);
    shape.cubicTo(6.4, 5.1, 9.2, 4.3, 12, 2.5);
    shape.closeSubpath();
    fill(p, c);
    p.drawPath(shape);
}

void questionSquareDashed(QPainter& p, const QColor& c)
{
    QPen dashes = strokePen(c, 1.8);
    dashes.setCapStyle(Qt::FlatCap);
    // Dash lengths count in pen widths: at 1.8 a dash is 3.06 units and a gap 2.7. Round caps
    // would add 0.9 to both ends of a dash and shrink the gap to 0.9, hence the flat cap.
    dashes.setDashPattern({1.7, 1.5});
    p.setPen(dashes);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3, 3, 18, 18), 4, 4);
    // Replaces the dashed pen before the hook is drawn; otherwise the question mark would be
    // dashed too.
    stroke(p, c, 2.2);
    QPainterPath hook;
    hook.moveTo(9.2, 9.6);
    hook.cubicTo(9.2, 7.7, 10.5, 6.7, 12.1, 6.7);
    hook.cubicTo(13.8, 6.7, 15, 7.8, 15, 9.3);
    hook.cubicTo(15, 11.3, 12.1, 11.5, 12.1, 13.8);
    p.drawPath(hook);
    fill(p, c);
    p.drawEllipse(QPointF(12.1, 17.1), 1.35, 1.35);
}

void gridFill(QPainter& p, const QColor& c)
{
    fill(p, c);
    // Cells of 5.2 on a pitch of 6.4 leave gaps of 1.2. The third starts at 15.8 and ends at 21,
    // so the grid is centred on 12.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            p.drawRoundedRect(QRectF(3 + column * 6.4, 3 + row * 6.4, 5.2, 5.2), 1.2, 1.2);
}

void chart(QPainter& p, const QColor& c)
{
    fill(p, c);
    // The three bars share a baseline at y = 21 (12 + 9, 4 + 17, 8 + 13); a new height needs its
    // top moved to match.
    p.drawRoundedRect(QRectF(3, 12, 4.5, 9), 1.2, 1.2);
    p.drawRoundedRect(QRectF(9.75, 4, 4.5, 17), 1.2, 1.2);
    p.drawRoundedRect(QRectF(16.5, 8, 4.5, 13), 1.2, 1.2);
}

void gear(QPainter& p, const QColor& c)
{
    QPainterPath teeth;
    for (int i = 0; i < 8; ++i) {
        QTransform turn;
        // Qt applies the later call first: the tooth, described pointing up from the origin, is
        // turned there and then moved to (12, 12). With the calls swapped, the teeth would circle
        // the icon's corner.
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
    // A tooth reaches from 5 to 11 units off the centre and the body's radius is 7.5, so they
    // overlap. Uniting them keeps the overlap solid; merely appended, it would turn into holes
    // under the path's default odd-even rule.
    badge(p, c, body.united(teeth), hole);
}

void lightbulb(QPainter& p, const QColor& c)
{
    QPainterPath bulb;
    bulb.addEllipse(QPointF(12, 9), 6.8, 6.8);
    QPainterPath neck;
    neck.moveTo(7.6, 12.5);
    neck.lineTo(16.4, 12.5);
    neck.lineTo(15.2, 16.6);
    neck.lineTo(8.8, 16.6);
    neck.closeSubpath();
    fill(p, c);
    // The neck's top edge at y = 12.5 lies inside the circle, which reaches down to 15.8, so the
    // union shows no seam.
    p.drawPath(bulb.united(neck));
    p.drawRoundedRect(QRectF(8.8, 17.6, 6.4, 1.9), 0.95, 0.95);
    p.drawRoundedRect(QRectF(9.8, 20.2, 4.4, 1.8), 0.9, 0.9);
}

void scope(QPainter& p, const QColor& c)
{
    stroke(p, c, 1.9);
    p.drawEllipse(QPointF(12, 12), 8, 8);
    // The four lines run from 10.5 to 5 units off the centre, crossing the ring at 8 and stopping
    // well short of the dot.
    p.drawLine(QPointF(12, 1.5), QPointF(12, 7));
    p.drawLine(QPointF(12, 17), QPointF(12, 22.5));
    p.drawLine(QPointF(1.5, 12), QPointF(7, 12));
    p.drawLine(QPointF(17, 12), QPointF(22.5, 12));
    fill(p, c);
    p.drawEllipse(QPointF(12, 12), 1.6, 1.6);
}

} // namespace

void addBadgeGlyphs(GlyphTable& table)
{
    table.insert({
        {QStringLiteral("checkmark.circle.fill"), checkCircle},
        {QStringLiteral("exclamationmark.circle.fill"), exclamationCircle},
        {QStringLiteral("info.circle.fill"), infoCircle},
        {QStringLiteral("exclamationmark.triangle.fill"), exclamationTriangle},
        {QStringLiteral("checkmark.seal.fill"), checkSeal},
        {QStringLiteral("shield.fill"), shield},
        {QStringLiteral("questionmark.square.dashed"), questionSquareDashed},
        {QStringLiteral("square.grid.3x3.fill"), gridFill},
        {QStringLiteral("chart.bar.fill"), chart},
        {QStringLiteral("gearshape.fill"), gear},
        {QStringLiteral("lightbulb.fill"), lightbulb},
        {QStringLiteral("scope"), scope},
    });
}

} // namespace quellora::ui::glyphs
