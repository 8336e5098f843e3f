// The symbols of buttons and menus: arrows, marks and actions.
#include "ui/design/SymbolGlyphs.h"

#include <QPainter>

namespace quellora::ui::glyphs {

namespace {

// The four directions share this routine and differ just in their points, given as end, tip, end.
// Left mirrors right across x = 12: a tip at 16 becomes 8, and ends at 8.5 become 15.5.
void chevron(QPainter& p, const QColor& c, QPolygonF points)
{
    stroke(p, c, 3.0);
    p.drawPolyline(points);
}

// Both strokes are 15 units long and cross at (12, 12). The horizontal one has the same ends and
// width as minus(), so the two signs match when shown side by side.
void plus(QPainter& p, const QColor& c)
{
    stroke(p, c, 3.0);
    p.drawLine(QPointF(12, 4.5), QPointF(12, 19.5));
    p.drawLine(QPointF(4.5, 12), QPointF(19.5, 12));
}

void minus(QPainter& p, const QColor& c)
{
    stroke(p, c, 3.0);
    p.drawLine(QPointF(4.5, 12), QPointF(19.5, 12));
}

void xmark(QPainter& p, const QColor& c)
{
    stroke(p, c, 2.6);
    p.drawLine(QPointF(6, 6), QPointF(18, 18));
    p.drawLine(QPointF(18, 6), QPointF(6, 18));
}

void checkmark(QPainter& p, const QColor& c)
{
    stroke(p, c, 3.0);
    p.drawPolyline(QPolygonF{{4.5, 12.5}, {9.5, 17.5}, {19.5, 6.5}});
}

void plusMinus(QPainter& p, const QColor& c)
{
    stroke(p, c, 2.2);
    p.drawLine(QPointF(12, 3.5), QPointF(12, 13.5));
    // The bar at y = 19 repeats the width of the plus's arms, 7 to 17, so both parts line up.
    p.drawLine(QPointF(7, 8.5), QPointF(17, 8.5));
    p.drawLine(QPointF(7, 19), QPointF(17, 19));
}

void trash(QPainter& p, const QColor& c)
{
    stroke(p, c, 2.0);
    p.drawLine(QPointF(3.5, 6), QPointF(20.5, 6));
    p.drawPolyline(QPolygonF{{9, 6}, {9.6, 3.2}, {14.4, 3.2}, {15, 6}});
    QPainterPath can;
    // The can is left open at the top, because its sides start on the lid line at y = 6, which
    // closes it visually.
    can.moveTo(5.6, 6);
    can.lineTo(6.8, 19.2);
    can.quadTo(7, 20.8, 8.6, 20.8);
    can.lineTo(15.4, 20.8);
    can.quadTo(17, 20.8, 17.2, 19.2);
    can.lineTo(18.4, 6);
    p.drawPath(can);
    // The ribs get a thinner pen and lean inward by 0.2 on the way down, echoing the taper of the
    // can.
    stroke(p, c, 1.6);
    p.drawLine(QPointF(10, 10), QPointF(10.2, 16.8));
    p.drawLine(QPointF(14, 10), QPointF(13.8, 16.8));
}

QPainterPath playTriangle(QPointF tip, qreal height)
{
    const qreal back = tip.x() - height * 0.87;
    QPainterPath triangle;
    triangle.moveTo(back, tip.y() - height / 2);
    triangle.lineTo(tip);
    triangle.lineTo(back, tip.y() + height / 2);
    triangle.closeSubpath();
    return triangle;
}

void playFill(QPainter& p, const QColor& c)
{
    // A wide round-joined pen softens the corners the way the other solids are.
    p.setPen(strokePen(c, 2.4));
    p.setBrush(c);
    p.drawPath(playTriangle(QPointF(19.5, 12), 15));
}

void playCircle(QPainter& p, const QColor& c)
{
    stroke(p, c, 1.8);
    p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
    // The brush is set after the ring is drawn; set earlier, it would fill the circle and swallow
    // the triangle.
    p.setPen(strokePen(c, 1.2));
    p.setBrush(c);
    p.drawPath(playTriangle(QPointF(16.4, 12), 8));
}

void playCircleFill(QPainter& p, const QColor& c)
{
    fill(p, c);
    // Here the triangle is a hole, so a pen cannot soften it. It is grown by its own outline
    // instead, and the enlarged area is cut from the disc.
    const QPainterPath triangle = playTriangle(QPointF(16.4, 12), 8.4);
    p.drawPath(disc().subtracted(triangle.united(outlineOf(triangle, 1.2))));
}

void stopCircleFill(QPainter& p, const QColor& c)
{
    QPainterPath square;
    // 8.2 + 7.6 = 15.8, so the square is centred on 12 like the disc; a new size needs a new
    // origin.
    square.addRoundedRect(QRectF(8.2, 8.2, 7.6, 7.6), 1.6, 1.6);
    fill(p, c);
    p.drawPath(disc().subtracted(square));
}

void playRectangleFill(QPainter& p, const QColor& c)
{
    QPainterPath screen;
    screen.addRoundedRect(QRectF(1.5, 4.5, 21, 15), 4, 4);
    // The back edge falls at 15.6 - 7 * 0.87 = 9.51, so the triangle's extent is centred a little
    // right of the screen's middle at 12.
    const QPainterPath triangle = playTriangle(QPointF(15.6, 12), 7);
    fill(p, c);
    p.drawPath(screen.subtracted(triangle.united(outlineOf(triangle, 1.0))));
}

// Two arrows chasing each other round a loop.
void repeatArrows(QPainter& p, const QColor& c)
{
    stroke(p, c, 2.0);
    QPainterPath loop;
    // The second half is the first turned by 180 degrees about (12, 12): a point (x, y) has its
    // partner at (24 - x, 24 - y), as (3.5, 10) and (20.5, 14). The arrowheads follow the same
    // rule, so edit both halves together. The second moveTo keeps the halves unconnected.
    loop.moveTo(3.5, 12);
    loop.lineTo(3.5, 10);
    loop.quadTo(3.5, 6.5, 7, 6.5);
    loop.lineTo(19.5, 6.5);
    loop.moveTo(20.5, 12);
    loop.lineTo(20.5, 14);
    loop.quadTo(20.5, 17.5, 17, 17.5);
    loop.lineTo(4.5, 17.5);
    p.drawPath(loop);
    p.drawPolyline(QPolygonF{{16.5, 3.5}, {19.5, 6.5}, {16.5, 9.5}});
    p.drawPolyline(QPolygonF{{7.5, 14.5}, {4.5, 17.5}, {7.5, 20.5}});
}

void folder(QPainter& p, const QColor& c)
{
    stroke(p, c, 1.8);
    QPainterPath outline;
    // The path starts and ends at (2.5, 17.5), where the bottom-left curve meets the left edge.
    // Both run vertically there, so the join shows no corner although the path is not closed.
    outline.moveTo(2.5, 17.5);
    outline.lineTo(2.5, 6.5);
    outline.quadTo(2.5, 4.5, 4.5, 4.5);
    outline.lineTo(8.8, 4.5);
    outline.lineTo(10.8, 6.8);
    outline.lineTo(19.5, 6.8);
    outline.quadTo(21.5, 6.8, 21.5, 8.8);
    outline.lineTo(21.5, 17.5);
    outline.quadTo(21.5, 19.5, 19.5, 19.5);
    outline.lineTo(4.5, 19.5);
    outline.quadTo(2.5, 19.5, 2.5, 17.5);
    p.drawPath(outline);
    p.drawLine(QPointF(2.5, 9.8), QPointF(21.5, 9.8));
}

// A square with a plus, in front of another it hides in part.
void plusSquareOnSquare(QPainter& p, const QColor& c)
{
    const QRectF front(8, 8, 13.5, 13.5);
    QPainterPath back;
    back.addRoundedRect(QRectF(2.5, 2.5, 13.5, 13.5), 3.5, 3.5);
    QPainterPath frontArea;
    // The cleared area is 2 units larger than the front square on every side. The front's 1.8 pen
    // takes up 0.9 of that, which leaves a visible gap of about 1.1 between the squares.
    frontArea.addRoundedRect(front.adjusted(-2, -2, 2, 2), 5, 5);
    fill(p, c);
    // The back square is turned into an area first, because a plain stroke could not have a piece
    // subtracted from it.
    p.drawPath(outlineOf(back, 1.8).subtracted(frontArea));
    stroke(p, c, 1.8);
    p.drawRoundedRect(front, 3.5, 3.5);
    // The arms run from 11.5 to 18, whose middle is 14.75, the front square's centre. Moving that
    // square means moving these ends as well.
    p.drawLine(QPointF(front.center().x(), 11.5), QPointF(front.center().x(), 18));
    p.drawLine(QPointF(11.5, front.center().y()), QPointF(18, front.center().y()));
}

// A disc with a downward arrow cut out of it.
void arrowDownCircle(QPainter& p, const QColor& c)
{
    QPainterPath arrow;
    arrow.moveTo(12, 6.5);
    arrow.lineTo(12, 16);
    // A new subpath for the head: the shaft stops at 16, just above the head's corner at 16.4, and
    // widening the lines merges the two.
    arrow.moveTo(7.8, 12.2);
    arrow.lineTo(12, 16.4);
    arrow.lineTo(16.2, 12.2);
    fill(p, c);
    p.drawPath(disc().subtracted(outlineOf(arrow, 2.4)));
}

void arrowOutOfApp(QPainter& p, const QColor& c)
{
    QPainterPath tile;
    tile.addRoundedRect(QRectF(2.5, 2.5, 19, 19), 5, 5);
    // Head and shaft are one closed outline of seven points with its corner at (16, 8). It is
    // symmetric about the diagonal through that corner: (x, y) pairs with (24 - y, 24 - x), as (9,
    // 8) does with (16, 15).
    QPainterPath arrow;
    arrow.moveTo(9, 8);
    arrow.lineTo(16, 8);
    arrow.lineTo(16, 15);
    arrow.lineTo(13.8, 12.8);
    arrow.lineTo(9.6, 17);
    arrow.lineTo(7, 14.4);
    arrow.lineTo(11.2, 10.2);
    arrow.closeSubpath();
    fill(p, c);
    p.drawPath(tile.subtracted(arrow));
}

} // namespace

void addControlGlyphs(GlyphTable& table)
{
    // An entry is called with a painter and a colour alone, so the chevrons are wrapped in lambdas
    // that supply their points, while the other functions fit as they stand.
    table.insert({
        {QStringLiteral("chevron.right"),
         [](QPainter& p, const QColor& c) {
             chevron(p, c, {{8.5, 4}, {16, 12}, {8.5, 20}});
         }},
        {QStringLiteral("chevron.left"),
         [](QPainter& p, const QColor& c) {
             chevron(p, c, {{15.5, 4}, {8, 12}, {15.5, 20}});
         }},
        {QStringLiteral("chevron.up"),
         [](QPainter& p, const QColor& c) {
             chevron(p, c, {{4, 15.5}, {12, 8}, {20, 15.5}});
         }},
        {QStringLiteral("chevron.down"),
         [](QPainter& p, const QColor& c) {
             chevron(p, c, {{4, 8.5}, {12, 16}, {20, 8.5}});
         }},
        {QStringLiteral("plus"), plus},
        {QStringLiteral("minus"), minus},
        {QStringLiteral("xmark"), xmark},
        {QStringLiteral("checkmark"), checkmark},
        {QStringLiteral("plusminus"), plusMinus},
        {QStringLiteral("trash"), trash},
        {QStringLiteral("play.fill"), playFill},
        {QStringLiteral("play.circle"), playCircle},
        {QStringLiteral("play.circle.fill"), playCircleFill},
        {QStringLiteral("stop.circle.fill"), stopCircleFill},
        {QStringLiteral("play.rectangle.fill"), playRectangleFill},
        {QStringLiteral("repeat"), repeatArrows},
        {QStringLiteral("folder"), folder},
        {QStringLiteral("plus.square.on.square"), plusSquareOnSquare},
        {QStringLiteral("arrow.down.circle.fill"), arrowDownCircle},
        {QStringLiteral("arrow.up.forward.app.fill"), arrowOutOfApp},
    });
}

} // namespace quellora::ui::glyphs
