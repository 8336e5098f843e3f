// The symbols of the machine and its user: sound, bell, pointer, hand,
// clocks, laptop, power and the walking figure.
#include "ui/design/SymbolGlyphs.h"

#include <QPainter>
#include <QTransform>

namespace quellora::ui::glyphs {

namespace {

void bell(QPainter& p, const QColor& c)
{
    fill(p, c);
    p.drawPath(bellBody());
}

// The bell with a dot at its shoulder, set apart by a thin gap.
void bellBadge(QPainter& p, const QColor& c)
{
    QPainterPath gap;
    // The cleared circle's radius of 4.9 against the dot's 3.4 leaves a ring of 1.5 around the
    // dot.
    gap.addEllipse(QPointF(18.4, 5.4), 4.9, 4.9);
    fill(p, c);
    p.drawPath(bellBody().subtracted(gap));
    p.drawEllipse(QPointF(18.4, 5.4), 3.4, 3.4);
}

void cursorArrow(QPainter& p, const QColor& c)
{
    // Outlining in the fill's own colour thickens the pointer slightly and covers its edge.
    p.setPen(strokePen(c, 1.4));
    p.setBrush(c);
    p.drawPath(cursorArrowShape());
}

// The pointer lower right, with the lines of a click at its tip.
void cursorClick(QPainter& p, const QColor& c)
{
    QTransform smaller;
    // Qt applies the scale first and the shift second, so a point (x, y) of the full-size pointer
    // lands at (0.8x + 5.2, 0.8y + 4.2). Mapping the path rather than the painter keeps the pen
    // width and the click lines below unscaled.
    smaller.translate(5.2, 4.2);
    smaller.scale(0.8, 0.8);
    p.setPen(strokePen(c, 1.2));
    p.setBrush(c);
    p.drawPath(smaller.map(cursorArrowShape()));
    stroke(p, c, 1.7);
    // The five rays aim roughly at (6.2, 6.2) and are symmetric about the diagonal x = y: swapping
    // the coordinates of one gives its partner, and the diagonal ray is its own.
    p.drawLine(QPointF(6.2, 1.2), QPointF(6.2, 3.6));
    p.drawLine(QPointF(1.2, 6.2), QPointF(3.6, 6.2));
    p.drawLine(QPointF(2.4, 2.4), QPointF(4.0, 4.0));
    p.drawLine(QPointF(10.2, 2.2), QPointF(8.8, 3.8));
    p.drawLine(QPointF(2.2, 10.2), QPointF(3.8, 8.8));
}

// A hand pointing up, with the rings of a tap above its fingertip.
void handTap(QPainter& p, const QColor& c)
{
    QPainterPath hand;
    hand.moveTo(9.6, 16.2);
    hand.lineTo(9.6, 10.2);
    // Positive angles run counter-clockwise in Qt, so a sweep of -180 from the left side goes over
    // the top, from (9.6, 10.2) to (13.6, 10.2). A positive sweep would go underneath and dent the
    // fingertip.
    hand.arcTo(QRectF(9.6, 8.2, 4, 4), 180, -180);
    hand.lineTo(13.6, 13.4);
    hand.lineTo(17.2, 13.4);
    hand.quadTo(19.6, 13.4, 19.6, 15.8);
    hand.lineTo(19.6, 18);
    hand.quadTo(19.6, 22.2, 15.4, 22.2);
    hand.lineTo(12.4, 22.2);
    hand.quadTo(10.2, 22.2, 8.8, 20.4);
    hand.lineTo(5.6, 16.6);
    hand.quadTo(4.8, 15.4, 5.9, 14.8);
    hand.quadTo(6.9, 14.3, 7.9, 15.1);
    hand.closeSubpath();
    stroke(p, c, 1.8);
    p.drawPath(hand);
    stroke(p, c, 1.6);
    // drawArc counts in sixteenths of a degree. The spans of 30 to 150 and 40 to 140 degrees are
    // both centred on straight up, and both circles share the fingertip's centre (11.6, 10.2), so
    // the three curves are concentric.
    p.drawArc(QRectF(7.6, 6.2, 8, 8), 30 * 16, 120 * 16);
    p.drawArc(QRectF(5.1, 3.7, 13, 13), 40 * 16, 100 * 16);
}

void timer(QPainter& p, const QColor& c)
{
    stroke(p, c, 2.2);
    p.drawEllipse(QRectF(4, 5.5, 16, 16));
    // The hand starts at the dial's centre, 5.5 + 8 = 13.5, not at 12; the dial sits low to leave
    // room for the button.
    p.drawLine(QPointF(12, 13.5), QPointF(15.2, 10.3));
    p.drawLine(QPointF(9.5, 2.5), QPointF(14.5, 2.5));
    p.drawLine(QPointF(12, 2.5), QPointF(12, 5.5));
}

void clockFill(QPainter& p, const QColor& c)
{
    QPainterPath face;
    face.addEllipse(QPointF(12, 12), 10, 10);
    QPainterPath hands;
    hands.addRoundedRect(QRectF(11, 5.5, 2, 7.5), 1, 1);
    QPainterPath minute;
    // A strip turned by 45 degrees: its corners (11.3, 12.7) and (12.7, 11.3) are about 1.98
    // apart, matching the upright hand's width of 2.
    minute.moveTo(11.3, 12.7);
    minute.lineTo(12.7, 11.3);
    minute.lineTo(17.2, 15.8);
    minute.lineTo(15.8, 17.2);
    minute.closeSubpath();
    fill(p, c);
    // The hands cross near the centre, so they are united into one hole before being cut from the
    // face.
    p.drawPath(face.subtracted(hands.united(minute)));
}

void laptop(QPainter& p, const QColor& c)
{
    stroke(p, c, 2.0);
    p.drawRoundedRect(QRectF(4.5, 5, 15, 10.5), 1.6, 1.6);
    QPainterPath base;
    base.moveTo(1.5, 17.2);
    base.lineTo(22.5, 17.2);
    base.lineTo(21, 19.4);
    base.lineTo(3, 19.4);
    base.closeSubpath();
    fill(p, c);
    p.drawPath(base);
}

void lockLaptop(QPainter& p, const QColor& c)
{
    // laptop() leaves the inside of the screen unpainted, which is why a lock in the same colour
    // stays visible there.
    laptop(p, c);
    stroke(p, c, 1.4);
    p.drawArc(QRectF(10, 6.6, 4, 4.4), 0, 180 * 16);
    fill(p, c);
    p.drawRoundedRect(QRectF(9.2, 9.2, 5.6, 4.2), 0.8, 0.8);
}

void keyboard(QPainter& p, const QColor& c)
{
    stroke(p, c, 1.8);
    p.drawRoundedRect(QRectF(2, 6, 20, 12.5), 2.2, 2.2);
    fill(p, c);
    // Six keys on a pitch of 2.65 end at 4.6 + 5 * 2.65 + 1.6 = 19.45, leaving nearly equal
    // margins in the frame from 2 to 22.
    for (int row = 0; row < 2; ++row)
        for (int key = 0; key < 6; ++key)
            p.drawRect(QRectF(4.6 + key * 2.65, 8.6 + row * 2.8, 1.6, 1.6));
    p.drawRoundedRect(QRectF(7.5, 14.4, 9, 1.8), 0.9, 0.9);
}

void power(QPainter& p, const QColor& c)
{
    stroke(p, c, 2.4);
    // From 125 degrees the arc sweeps 290 counter-clockwise to 415, which is 55. The 70 degrees
    // left open are centred on the top, where the upright line passes through.
    p.drawArc(QRectF(4, 4.5, 16, 16), 125 * 16, 290 * 16);
    p.drawLine(QPointF(12, 2.5), QPointF(12, 11.5));
}

void battery(QPainter& p, const QColor& c)
{
    stroke(p, c, 1.6);
    p.drawRoundedRect(QRectF(2, 7, 18, 10), 2.5, 2.5);
    fill(p, c);
    p.drawRoundedRect(QRectF(20.5, 10, 2, 4), 1, 1);
    // The level is fixed at 4 units in a case 18 wide; the drawing takes no charge value.
    p.drawRoundedRect(QRectF(4, 9, 4, 6), 1, 1);
}

// Draws the body filled or outlined, then `waves` quarter arcs to its right. They share the centre
// (11.5, 12) with radii 4, 7.3 and 10.6, so the third reaches x = 22.1; a fourth would leave the
// 24-unit area. Zero waves leaves the body alone.
void speakerWaves(QPainter& p, const QColor& c, int waves, bool solid)
{
    if (solid) {
        fill(p, c);
        p.drawPath(speakerBody());
    } else {
        stroke(p, c, 1.7);
        p.drawPath(speakerBody());
    }
    // The waves are lines in both styles, so the pen is set again whichever branch ran.
    stroke(p, c, 1.8);
    for (int i = 0; i < waves; ++i) {
        const double r = 4 + i * 3.3;
        p.drawArc(QRectF(11.5 - r, 12 - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
    }
}

void speakerSlash(QPainter& p, const QColor& c)
{
    fill(p, c);
    p.drawPath(speakerBody());
    stroke(p, c, 2.0);
    p.drawArc(QRectF(11, 8, 8, 8), -50 * 16, 100 * 16);
    p.drawLine(QPointF(3, 3.5), QPointF(21, 20.5));
}

void eye(QPainter& p, const QColor& c)
{
    QPainterPath lids;
    lids.moveTo(1.5, 12);
    // The control points lie 6.5 above and below the middle, and such a curve reaches three
    // quarters of that, so the upper lid peaks at y = 12 - 4.875 = 7.125. The iris tops out at
    // 7.6, which leaves a thin lid; a radius above 4.875 would break the eye's outline.
    lids.cubicTo(5, 5.5, 19, 5.5, 22.5, 12);
    lids.cubicTo(19, 18.5, 5, 18.5, 1.5, 12);
    lids.closeSubpath();
    QPainterPath iris;
    iris.addEllipse(QPointF(12, 12), 4.4, 4.4);
    QPainterPath pupil;
    pupil.addEllipse(QPointF(12, 12), 2.1, 2.1);
    // The iris shows as a ring cut out of the eye, the pupil solid inside it.
    fill(p, c);
    p.drawPath(lids.subtracted(iris).united(pupil));
}

void walkingFigure(QPainter& p, const QColor& c)
{
    fill(p, c);
    p.drawEllipse(QPointF(13.5, 4), 2.3, 2.3);
    stroke(p, c, 2.6);
    // The limbs meet at two joints: trunk and arms at (12.6, 8.5), trunk and legs at (11, 14.5).
    // To move a joint, change it in the three lines that use it.
    p.drawLine(QPointF(12.6, 8.5), QPointF(11, 14.5));
    p.drawLine(QPointF(11, 14.5), QPointF(14.5, 17.5));
    p.drawLine(QPointF(14.5, 17.5), QPointF(14.5, 21.5));
    p.drawLine(QPointF(11, 14.5), QPointF(8.5, 21.5));
    p.drawLine(QPointF(12.6, 8.5), QPointF(9, 11.5));
    p.drawLine(QPointF(12.6, 8.5), QPointF(16, 12));
    stroke(p, c, 1.4);
    p.drawLine(QPointF(2, 9), QPointF(5.5, 9));
    p.drawLine(QPointF(1.5, 13), QPointF(5, 13));
}

} // namespace

void addDeviceGlyphs(GlyphTable& table)
{
    // Makes a drawing function for one speaker variant. The inner lambda captures both settings by
    // value, because the table's entries are called after these parameters are gone.
    auto speaker = [](int waves, bool solid) {
        return [waves, solid](QPainter& p, const QColor& c) { speakerWaves(p, c, waves, solid); };
    };
    table.insert({
        {QStringLiteral("bell.fill"), bell},
        {QStringLiteral("bell.badge.fill"), bellBadge},
        {QStringLiteral("cursorarrow"), cursorArrow},
        {QStringLiteral("cursorarrow.click.2"), cursorClick},
        {QStringLiteral("hand.tap"), handTap},
        {QStringLiteral("timer"), timer},
        {QStringLiteral("clock.fill"), clockFill},
        {QStringLiteral("laptopcomputer"), laptop},
        {QStringLiteral("lock.laptopcomputer"), lockLaptop},
        {QStringLiteral("keyboard"), keyboard},
        {QStringLiteral("power"), power},
        {QStringLiteral("battery.25percent"), battery},
        {QStringLiteral("speaker.wave.1"), speaker(1, false)},
        {QStringLiteral("speaker.wave.3"), speaker(3, false)},
        {QStringLiteral("speaker.wave.1.fill"), speaker(1, true)},
        {QStringLiteral("speaker.wave.2.fill"), speaker(2, true)},
        {QStringLiteral("speaker.wave.3.fill"), speaker(3, true)},
        {QStringLiteral("speaker.slash.fill"), speakerSlash},
        {QStringLiteral("eye.fill"), eye},
        {QStringLiteral("figure.walk.motion"), walkingFigure},
    });
}

} // namespace quellora::ui::glyphs
