// The symbols of the sky: sun, moon, sleep and sparkle.
#include "ui/design/SymbolGlyphs.h"

#include "ui/design/FourPointStar.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace quellora::ui::glyphs {

namespace {

// Draws `count` lines pointing away from `centre`, from radius `inner` to `outer`. Angles run
// counterclockwise from the right. The painter is left set up for outlines of `width`.
void rays(QPainter& p, const QColor& c, QPointF centre, qreal inner, qreal outer, qreal width, int count,
          qreal fromDegrees = 0, qreal spanDegrees = 360)
{
    stroke(p, c, width);
    // A partial span has a ray at both ends: 5 rays over 180 degrees stand 180 / 4 = 45 apart,
    // from 0 to 180. A full circle divides by the count instead: 8 rays end at 315, where dividing
    // by 7 would put the last one on top of the first.
    const qreal step = count > 1 && spanDegrees < 360 ? spanDegrees / (count - 1) : spanDegrees / count;
    for (int i = 0; i < count; ++i) {
        const double angle = (fromDegrees + i * step) * std::numbers::pi / 180;
        // The painter's y grows downwards, so the sine is negated to make 90 degrees point up.
        const QPointF direction(std::cos(angle), -std::sin(angle));
        p.drawLine(centre + inner * direction, centre + outer * direction);
    }
}

void sunMaxFill(QPainter& p, const QColor& c)
{
    fill(p, c);
    p.drawEllipse(QPointF(12, 12), 5, 5);
    rays(p, c, {12, 12}, 7.8, 10.3, 2.0, 8);
}

// The pen straddles the circle, so the ring covers radii 3.4 to 5.4. The round caps of the rays
// reach in to 6.8, which keeps the two apart.
void sunMax(QPainter& p, const QColor& c)
{
    stroke(p, c, 2.0);
    p.drawEllipse(QPointF(12, 12), 4.4, 4.4);
    rays(p, c, {12, 12}, 7.8, 10.3, 2.0, 8);
}

void sunHaze(QPainter& p, const QColor& c)
{
    // A sun risen half out of the haze, rays on its upper side only.
    QPainterPath sun;
    sun.addEllipse(QPointF(12, 11.5), 4.6, 4.6);
    QPainterPath below;
    // Cuts off the part of the sun below y = 13.6. The first haze line is 2 wide around y = 16 and
    // so begins at 15, leaving a gap of 1.4.
    below.addRect(QRectF(0, 13.6, 24, 11));
    fill(p, c);
    p.drawPath(sun.subtracted(below));
    rays(p, c, {12, 11.5}, 7.2, 9.6, 1.9, 5, 0, 180);
    // rays left its own 1.9 wide pen on the painter, so the haze lines need theirs set again.
    stroke(p, c, 2.0);
    p.drawLine(QPointF(3, 16), QPointF(21, 16));
    p.drawLine(QPointF(5.5, 19.2), QPointF(18.5, 19.2));
    p.drawLine(QPointF(8.5, 22.2), QPointF(15.5, 22.2));
}

void sunrise(QPainter& p, const QColor& c)
{
    QPainterPath sun;
    sun.moveTo(5.5, 16);
    // The arc starts at 180 degrees, the left end (5.5, 16) where the path already stands, so no
    // joining line is added. The negative sweep goes clockwise over the top to (18.5, 16); a
    // positive one would draw the lower half.
    sun.arcTo(QRectF(5.5, 9.5, 13, 13), 180, -180);
    sun.closeSubpath();
    fill(p, c);
    p.drawPath(sun);
    stroke(p, c, 1.8);
    p.drawLine(QPointF(2.5, 18.5), QPointF(21.5, 18.5));
    p.drawLine(QPointF(12, 3.5), QPointF(12, 6.5));
    p.drawLine(QPointF(4.2, 8.6), QPointF(6.3, 10.7));
    p.drawLine(QPointF(19.8, 8.6), QPointF(17.7, 10.7));
    p.drawLine(QPointF(1.8, 14.5), QPointF(3.8, 14.5));
    p.drawLine(QPointF(20.2, 14.5), QPointF(22.2, 14.5));
}

void moonStars(QPainter& p, const QColor& c)
{
    fill(p, c);
    p.drawPath(crescent());
    p.drawPath(fourPointStar(QRectF(14.5, 1.5, 7, 7)));
    p.drawPath(fourPointStar(QRectF(18.6, 9, 4.6, 4.6)));
}

void moonZzz(QPainter& p, const QColor& c)
{
    fill(p, c);
    p.drawPath(crescent());
    // The letters are open lines, so the pen has to replace the fill before they are drawn.
    stroke(p, c, 1.6);
    p.drawPath(zee({13.5, 2}, 4.5));
    p.drawPath(zee({18.5, 8}, 3.5));
}

// Three z's growing smaller as they rise.
void zzz(QPainter& p, const QColor& c)
{
    stroke(p, c, 2.0);
    p.drawPath(zee({2.5, 12.5}, 8.5));
    p.drawPath(zee({12.5, 6.5}, 6));
    p.drawPath(zee({18.5, 2}, 4));
}

void sparkle(QPainter& p, const QColor& c)
{
    fill(p, c);
    p.drawPath(fourPointStar(QRectF(1.5, 1.5, 21, 21)));
}

void cloudSun(QPainter& p, const QColor& c)
{
    stroke(p, c, 1.6);
    p.drawLine(QPointF(15, 1.5), QPointF(15, 3.5));
    p.drawLine(QPointF(21.5, 8), QPointF(23, 8));
    p.drawLine(QPointF(19.6, 3.4), QPointF(20.8, 2.2));
    p.drawLine(QPointF(9.2, 2.2), QPointF(10.4, 3.4));
    QPainterPath sun;
    sun.addEllipse(QPointF(15, 8.5), 4.6, 4.6);
    QPainterPath cloud;
    cloud.addEllipse(QPointF(8, 15), 4.8, 4.8);
    cloud.addEllipse(QPointF(13.5, 13.5), 5.2, 5.2);
    cloud.addRoundedRect(QRectF(2, 14.5, 19, 6.5), 3.2, 3.2);
    cloud = cloud.simplified();
    QPainterPath halo = cloud;
    // The halo is the cloud with its larger puff widened from radius 5.2 to 6.6. Taking it out of
    // the sun leaves a clear gap of 1.4 along that puff, as both are painted in the same colour
    // and would otherwise run together.
    halo.addEllipse(QPointF(13.5, 13.5), 6.6, 6.6);
    fill(p, c);
    p.drawPath(sun.subtracted(halo.simplified()));
    p.drawPath(cloud);
}

} // namespace

// insert keeps an entry that is already there, so a name added earlier by another family wins over
// the one given here.
void addSkyGlyphs(GlyphTable& table)
{
    table.insert({
        {QStringLiteral("sun.max.fill"), sunMaxFill},
        {QStringLiteral("sun.max"), sunMax},
        {QStringLiteral("sun.haze.fill"), sunHaze},
        {QStringLiteral("sunrise.fill"), sunrise},
        {QStringLiteral("moon.stars.fill"), moonStars},
        {QStringLiteral("moon.zzz.fill"), moonZzz},
        {QStringLiteral("zzz"), zzz},
        {QStringLiteral("sparkle"), sparkle},
        {QStringLiteral("cloud.sun.fill"), cloudSun},
    });
}

} // namespace quellora::ui::glyphs
