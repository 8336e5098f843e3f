#include "ui/design/Symbols.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <functional>
#include <map>

namespace quellora::ui {

namespace {

// Every glyph is drawn on a 24 x 24 grid, then scaled into the caller's square.
using Glyph = std::function<void(QPainter&, const QColor&)>;

QPen strokePen(const QColor& colour, qreal width)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void chevron(QPainter& p, const QColor& c, bool right)
{
    p.setPen(strokePen(c, 3.0));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    if (right) {
        path.moveTo(8.5, 4);
        path.lineTo(16, 12);
        path.lineTo(8.5, 20);
    } else {
        path.moveTo(15.5, 4);
        path.lineTo(8, 12);
        path.lineTo(15.5, 20);
    }
    p.drawPath(path);
}

void sunrise(QPainter& p, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // Half sun on the horizon.
    QPainterPath sun;
    sun.moveTo(5.5, 16);
    sun.arcTo(QRectF(5.5, 9.5, 13, 13), 180, -180);
    sun.closeSubpath();
    p.drawPath(sun);
    p.setPen(strokePen(c, 1.8));
    p.drawLine(QPointF(2.5, 18.5), QPointF(21.5, 18.5));
    // Rays.
    p.drawLine(QPointF(12, 3.5), QPointF(12, 6.5));
    p.drawLine(QPointF(4.2, 8.6), QPointF(6.3, 10.7));
    p.drawLine(QPointF(19.8, 8.6), QPointF(17.7, 10.7));
    p.drawLine(QPointF(1.8, 14.5), QPointF(3.8, 14.5));
    p.drawLine(QPointF(20.2, 14.5), QPointF(22.2, 14.5));
}

void bell(QPainter& p, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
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
    p.drawPath(body);
    p.drawEllipse(QRectF(9.6, 17.9, 4.8, 3.6));
    p.drawEllipse(QRectF(10.8, 1.6, 2.4, 2.4));
}

void cursorArrow(QPainter& p, const QColor& c)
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
    p.setPen(strokePen(c, 1.4));
    p.setBrush(c);
    p.drawPath(arrow);
}

void timer(QPainter& p, const QColor& c)
{
    p.setPen(strokePen(c, 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(4, 5.5, 16, 16));
    p.drawLine(QPointF(12, 13.5), QPointF(15.2, 10.3));
    p.drawLine(QPointF(9.5, 2.5), QPointF(14.5, 2.5));
    p.drawLine(QPointF(12, 2.5), QPointF(12, 5.5));
}

void laptop(QPainter& p, const QColor& c)
{
    p.setPen(strokePen(c, 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(4.5, 5, 15, 10.5), 1.6, 1.6);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPainterPath base;
    base.moveTo(1.5, 17.2);
    base.lineTo(22.5, 17.2);
    base.lineTo(21, 19.4);
    base.lineTo(3, 19.4);
    base.closeSubpath();
    p.drawPath(base);
}

void speakerSlash(QPainter& p, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPainterPath speaker;
    speaker.moveTo(3, 9);
    speaker.lineTo(7, 9);
    speaker.lineTo(12.5, 4.2);
    speaker.lineTo(12.5, 19.8);
    speaker.lineTo(7, 15);
    speaker.lineTo(3, 15);
    speaker.closeSubpath();
    p.drawPath(speaker);
    p.setPen(strokePen(c, 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(11, 8, 8, 8), -50 * 16, 100 * 16);
    p.drawLine(QPointF(3, 3.5), QPointF(21, 20.5));
}

void moonZzz(QPainter& p, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // A crescent: a disc with a smaller disc taken out of its upper right.
    QPainterPath moon;
    moon.addEllipse(QRectF(2, 6, 16, 16));
    QPainterPath bite;
    bite.addEllipse(QRectF(8, 2.5, 14, 14));
    p.drawPath(moon.subtracted(bite));
    // Two small z's above it.
    p.setPen(strokePen(c, 1.6));
    p.setBrush(Qt::NoBrush);
    auto zee = [&p](QPointF at, qreal size) {
        QPainterPath z;
        z.moveTo(at);
        z.lineTo(at.x() + size, at.y());
        z.lineTo(at.x(), at.y() + size);
        z.lineTo(at.x() + size, at.y() + size);
        p.drawPath(z);
    };
    zee(QPointF(13.5, 2), 4.5);
    zee(QPointF(18.5, 8), 3.5);
}

void xmark(QPainter& p, const QColor& c)
{
    p.setPen(strokePen(c, 2.6));
    p.drawLine(QPointF(6, 6), QPointF(18, 18));
    p.drawLine(QPointF(18, 6), QPointF(6, 18));
}

void eye(QPainter& p, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPainterPath lids;
    lids.moveTo(1.5, 12);
    lids.cubicTo(5, 5.5, 19, 5.5, 22.5, 12);
    lids.cubicTo(19, 18.5, 5, 18.5, 1.5, 12);
    lids.closeSubpath();
    QPainterPath iris;
    iris.addEllipse(QPointF(12, 12), 4.4, 4.4);
    QPainterPath pupil;
    pupil.addEllipse(QPointF(12, 12), 2.1, 2.1);
    // The iris shows as a ring cut out of the eye, the pupil solid inside it.
    p.drawPath(lids.subtracted(iris).united(pupil));
}

void arrowOutOfApp(QPainter& p, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(2.5, 2.5, 19, 19), 5, 5);
    QPainterPath arrow;
    arrow.moveTo(9, 8);
    arrow.lineTo(16, 8);
    arrow.lineTo(16, 15);
    arrow.lineTo(13.8, 12.8);
    arrow.lineTo(9.6, 17);
    arrow.lineTo(7, 14.4);
    arrow.lineTo(11.2, 10.2);
    arrow.closeSubpath();
    p.drawPath(tile.subtracted(arrow));
}

void clockFill(QPainter& p, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPainterPath face;
    face.addEllipse(QPointF(12, 12), 10, 10);
    QPainterPath hands;
    hands.addRoundedRect(QRectF(11, 5.5, 2, 7.5), 1, 1);
    QPainterPath minute;
    minute.moveTo(11.3, 12.7);
    minute.lineTo(12.7, 11.3);
    minute.lineTo(17.2, 15.8);
    minute.lineTo(15.8, 17.2);
    minute.closeSubpath();
    p.drawPath(face.subtracted(hands.united(minute)));
}

void plusMinus(QPainter& p, const QColor& c)
{
    p.setPen(strokePen(c, 2.2));
    p.drawLine(QPointF(12, 3.5), QPointF(12, 13.5));
    p.drawLine(QPointF(7, 8.5), QPointF(17, 8.5));
    p.drawLine(QPointF(7, 19), QPointF(17, 19));
}

void keyboard(QPainter& p, const QColor& c)
{
    p.setPen(strokePen(c, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2, 6, 20, 12.5), 2.2, 2.2);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    for (int row = 0; row < 2; ++row)
        for (int key = 0; key < 6; ++key)
            p.drawRect(QRectF(4.6 + key * 2.65, 8.6 + row * 2.8, 1.6, 1.6));
    p.drawRoundedRect(QRectF(7.5, 14.4, 9, 1.8), 0.9, 0.9);
}

void gridFill(QPainter& p, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            p.drawRoundedRect(QRectF(3 + column * 6.4, 3 + row * 6.4, 5.2, 5.2), 1.2, 1.2);
}

void scope(QPainter& p, const QColor& c)
{
    p.setPen(strokePen(c, 1.9));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12, 12), 8, 8);
    p.drawLine(QPointF(12, 1.5), QPointF(12, 7));
    p.drawLine(QPointF(12, 17), QPointF(12, 22.5));
    p.drawLine(QPointF(1.5, 12), QPointF(7, 12));
    p.drawLine(QPointF(17, 12), QPointF(22.5, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(12, 12), 1.6, 1.6);
}

void lockLaptop(QPainter& p, const QColor& c)
{
    laptop(p, c);
    p.setPen(strokePen(c, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(10, 6.6, 4, 4.4), 0, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(9.2, 9.2, 5.6, 4.2), 0.8, 0.8);
}

void power(QPainter& p, const QColor& c)
{
    p.setPen(strokePen(c, 2.4));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(4, 4.5, 16, 16), 125 * 16, 290 * 16);
    p.drawLine(QPointF(12, 2.5), QPointF(12, 11.5));
}

void walkingFigure(QPainter& p, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(13.5, 4), 2.3, 2.3);
    p.setPen(strokePen(c, 2.6));
    p.drawLine(QPointF(12.6, 8.5), QPointF(11, 14.5));
    p.drawLine(QPointF(11, 14.5), QPointF(14.5, 17.5));
    p.drawLine(QPointF(14.5, 17.5), QPointF(14.5, 21.5));
    p.drawLine(QPointF(11, 14.5), QPointF(8.5, 21.5));
    p.drawLine(QPointF(12.6, 8.5), QPointF(9, 11.5));
    p.drawLine(QPointF(12.6, 8.5), QPointF(16, 12));
    p.setPen(strokePen(c, 1.4));
    p.drawLine(QPointF(2, 9), QPointF(5.5, 9));
    p.drawLine(QPointF(1.5, 13), QPointF(5, 13));
}

// A disc with a downward arrow cut out of it.
void arrowDownCircle(QPainter& p, const QColor& c)
{
    QPainterPath disc;
    disc.addEllipse(QRectF(2, 2, 20, 20));
    QPainterPath arrow;
    arrow.moveTo(12, 6.5);
    arrow.lineTo(12, 16);
    arrow.moveTo(7.8, 12.2);
    arrow.lineTo(12, 16.4);
    arrow.lineTo(16.2, 12.2);
    QPainterPathStroker stroker;
    stroker.setWidth(2.4);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(disc.subtracted(stroker.createStroke(arrow)));
}

void cloudSun(QPainter& p, const QColor& c)
{
    p.setPen(strokePen(c, 1.6));
    p.drawLine(QPointF(15, 1.5), QPointF(15, 3.5));
    p.drawLine(QPointF(21.5, 8), QPointF(23, 8));
    p.drawLine(QPointF(19.6, 3.4), QPointF(20.8, 2.2));
    p.drawLine(QPointF(9.2, 2.2), QPointF(10.4, 3.4));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPainterPath sun;
    sun.addEllipse(QPointF(15, 8.5), 4.6, 4.6);
    QPainterPath cloud;
    cloud.addEllipse(QPointF(8, 15), 4.8, 4.8);
    cloud.addEllipse(QPointF(13.5, 13.5), 5.2, 5.2);
    cloud.addRoundedRect(QRectF(2, 14.5, 19, 6.5), 3.2, 3.2);
    cloud = cloud.simplified();
    QPainterPath halo = cloud;
    halo.addEllipse(QPointF(13.5, 13.5), 6.6, 6.6);
    p.drawPath(sun.subtracted(halo.simplified()));
    p.drawPath(cloud);
}

const std::map<QString, Glyph>& glyphs()
{
    static const std::map<QString, Glyph> table{
        {QStringLiteral("chevron.right"), [](QPainter& p, const QColor& c) { chevron(p, c, true); }},
        {QStringLiteral("chevron.left"), [](QPainter& p, const QColor& c) { chevron(p, c, false); }},
        {QStringLiteral("sunrise.fill"), sunrise},
        {QStringLiteral("bell.fill"), bell},
        {QStringLiteral("cursorarrow"), cursorArrow},
        {QStringLiteral("timer"), timer},
        {QStringLiteral("laptopcomputer"), laptop},
        {QStringLiteral("speaker.slash.fill"), speakerSlash},
        {QStringLiteral("moon.zzz.fill"), moonZzz},
        {QStringLiteral("xmark"), xmark},
        {QStringLiteral("eye.fill"), eye},
        {QStringLiteral("arrow.up.forward.app.fill"), arrowOutOfApp},
        {QStringLiteral("arrow.down.circle.fill"), arrowDownCircle},
        {QStringLiteral("clock.fill"), clockFill},
        {QStringLiteral("plusminus"), plusMinus},
        {QStringLiteral("keyboard"), keyboard},
        {QStringLiteral("square.grid.3x3.fill"), gridFill},
        {QStringLiteral("scope"), scope},
        {QStringLiteral("lock.laptopcomputer"), lockLaptop},
        {QStringLiteral("power"), power},
        {QStringLiteral("figure.walk.motion"), walkingFigure},
        {QStringLiteral("cloud.sun.fill"), cloudSun},
    };
    return table;
}

} // namespace

bool hasSymbol(const QString& name)
{
    return glyphs().count(name) > 0;
}

void paintSymbol(QPainter& painter, const QString& name, const QRectF& rect, const QColor& colour)
{
    const qreal side = std::min(rect.width(), rect.height());
    if (side <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.center().x() - side / 2, rect.center().y() - side / 2);
    painter.scale(side / 24.0, side / 24.0);
    const auto found = glyphs().find(name);
    if (found != glyphs().end()) {
        found->second(painter, colour);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(8, 8, 8, 8));
    }
    painter.restore();
}

} // namespace quellora::ui
