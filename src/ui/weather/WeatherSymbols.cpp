/*
 * Draws the weather and clothing symbols from vector shapes. paintWeatherSymbol() maps a fixed 100
 * × 100 box onto the target square, picks the colours and hands over to paintInBox(), which
 * chooses the shapes by name. The helpers work in box units and set the pen and brush they need,
 * so they can be called in any combination. Within a symbol, later shapes cover earlier ones,
 * which makes the order of the calls the depth order.
 */
#include "ui/weather/WeatherSymbols.h"

#include "ui/design/FourPointStar.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace quellora::ui {

namespace {

// One colour per role rather than per symbol, so a tint needs no drawing code of its own: it is
// just a palette whose roles all share one colour.
struct Palette {
    QColor sun{0xFF, 0xC8, 0x3D};
    QColor sunRim{0xFF, 0x9A, 0x4D};
    QColor moon{0xFF, 0xF0, 0xC2};
    QColor cloud{0xF4, 0xF6, 0xFA};
    QColor darkCloud{0xC9, 0xD1, 0xDE};
    QColor rain{0x6F, 0xB6, 0xFF};
    QColor snow{0xFF, 0xFF, 0xFF};
    QColor bolt{0xFF, 0xD2, 0x4A};
    QColor fog{0xDD, 0xE3, 0xEC};
    QColor cloth{0xFF, 0xFF, 0xFF};

    static Palette tinted(const QColor& colour)
    {
        // Fills the fields by position, one entry for each of the ten. A field added without an
        // entry here would keep its default colour and ignore the tint.
        return {colour, colour, colour, colour, colour, colour, colour, colour, colour, colour};
    }
};

// All drawing happens in a 100 × 100 box scaled into the square.
constexpr qreal box = 100;

// Eight rays stand 45° apart, from 1.35 to 1.75 radii out. The round caps add half the pen width,
// so the sun reaches 1.86 radii: about 45 units at radius 24, which still fits the box when
// centred.
void sun(QPainter& p, QPointF centre, qreal radius, const Palette& colours)
{
    QPen rays(colours.sunRim, radius * 0.22, Qt::SolidLine, Qt::RoundCap);
    p.setPen(rays);
    for (int i = 0; i < 8; ++i) {
        const qreal angle = i * std::numbers::pi / 4;
        const QPointF direction(std::cos(angle), std::sin(angle));
        p.drawLine(centre + direction * radius * 1.35, centre + direction * radius * 1.75);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(colours.sun);
    p.drawEllipse(centre, radius, radius);
}

void moon(QPainter& p, QPointF centre, qreal radius, const Palette& colours)
{
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    QPainterPath bite;
    // The crescent is the disc minus a smaller circle shifted up and to the right. Cutting the
    // path, instead of painting over it, lets the background show through the bite.
    bite.addEllipse(centre + QPointF(radius * 0.55, -radius * 0.35), radius * 0.85, radius * 0.85);
    p.setPen(Qt::NoPen);
    p.setBrush(colours.moon);
    p.drawPath(disc.subtracted(bite));
}

QPainterPath cloudShape(const QRectF& area)
{
    // Three puffs on a flat, rounded base.
    const qreal w = area.width();
    const qreal h = area.height();
    QPainterPath path;
    // The puffs overlap the base and one another. Qt's default odd-even rule would count an area
    // covered twice as outside and leave holes there.
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(QRectF(area.left(), area.top() + h * 0.45, w, h * 0.55), h * 0.27, h * 0.27);
    // The puffs end at 0.90, 0.80 and 0.87 of the height, above the base's lower edge, which keeps
    // the underside flat.
    path.addEllipse(QRectF(area.left() + w * 0.08, area.top() + h * 0.30, w * 0.38, h * 0.60));
    path.addEllipse(QRectF(area.left() + w * 0.30, area.top(), w * 0.48, h * 0.80));
    path.addEllipse(QRectF(area.left() + w * 0.58, area.top() + h * 0.25, w * 0.36, h * 0.62));
    // Merges the overlapping parts into one outline.
    return path.simplified();
}

void cloud(QPainter& p, const QRectF& area, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(cloudShape(area));
}

void strokes(QPainter& p, const QColor& colour, qreal width, std::initializer_list<QLineF> lines)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    for (const auto& line : lines)
        p.drawLine(line);
}

void dots(QPainter& p, const QColor& colour, qreal radius, std::initializer_list<QPointF> centres)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (const auto& centre : centres)
        p.drawEllipse(centre, radius, radius);
}

// Takes no position: the points are fixed in box units and start at y 58, the lower edge of the
// cloud that paintInBox() draws above it.
void bolt(QPainter& p, const QColor& colour)
{
    QPolygonF shape;
    shape << QPointF(52, 58) << QPointF(38, 80) << QPointF(49, 80) << QPointF(42, 98) << QPointF(64, 72)
          << QPointF(53, 72) << QPointF(60, 58);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(shape);
}

// Six arms stand 60° apart, the first pointing straight up because y grows downwards. Each carries
// two twigs that leave it at 0.6 of its length, 45° to either side. With radius 42 and pen width 7
// the tips reach 45.5 units from the centre, inside the box.
void snowflake(QPainter& p, QPointF centre, qreal radius, const QColor& colour, qreal width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 6; ++i) {
        const qreal angle = i * std::numbers::pi / 3 - std::numbers::pi / 2;
        const QPointF direction(std::cos(angle), std::sin(angle));
        const QPointF tip = centre + direction * radius;
        p.drawLine(centre, tip);
        const QPointF branch = centre + direction * radius * 0.6;
        for (const qreal side : {-1.0, 1.0}) {
            const qreal twig = angle + side * std::numbers::pi / 4;
            p.drawLine(branch, branch + QPointF(std::cos(twig), std::sin(twig)) * radius * 0.32);
        }
    }
}

void wind(QPainter& p, const QColor& colour)
{
    p.setPen(QPen(colour, 7, Qt::SolidLine, Qt::RoundCap));
    // drawPath() also fills open curves, so a brush left by an earlier shape would fill the curls.
    p.setBrush(Qt::NoBrush);
    QPainterPath upper(QPointF(12, 36));
    upper.lineTo(62, 36);
    // Qt counts arc angles anticlockwise from three o'clock. This one starts at the bottom of the
    // circle, (64, 36), which the path joins with a short line, and curls up and back over 210°.
    // The lower gust starts at the top of its circle and turns the other way.
    upper.arcTo(QRectF(54, 16, 20, 20), -90, 210);
    QPainterPath middle(QPointF(12, 54));
    middle.lineTo(80, 54);
    middle.arcTo(QRectF(72, 34, 20, 20), -90, 210);
    QPainterPath lower(QPointF(12, 72));
    lower.lineTo(58, 72);
    lower.arcTo(QRectF(50, 72, 20, 20), 90, -210);
    p.drawPath(upper);
    p.drawPath(middle);
    p.drawPath(lower);
}

void tshirt(QPainter& p, const QColor& colour)
{
    QPainterPath shirt;
    shirt.moveTo(36, 14);
    // The control point only pulls the curve: the neckline dips to y 20 in the middle, not to 26.
    shirt.quadTo(50, 26, 64, 14);
    shirt.lineTo(92, 30);
    shirt.lineTo(82, 48);
    shirt.lineTo(72, 43);
    shirt.lineTo(72, 88);
    shirt.lineTo(28, 88);
    shirt.lineTo(28, 43);
    shirt.lineTo(18, 48);
    shirt.lineTo(8, 30);
    shirt.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(shirt);
}

void umbrella(QPainter& p, const QColor& colour)
{
    QPainterPath canopy;
    canopy.moveTo(8, 50);
    canopy.arcTo(QRectF(8, 12, 84, 76), 180, -180);
    // The dome has ended at its right corner, (92, 50), so the scallops must run from right to
    // left to continue the path. Four arcs of width 21 span the 84 units back to (8, 50), each
    // arching upwards into the canopy.
    for (int i = 3; i >= 0; --i)
        canopy.arcTo(QRectF(8 + i * 21, 42, 21, 16), 0, 180);
    canopy.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(canopy);
    p.setPen(QPen(colour, 6, Qt::SolidLine, Qt::RoundCap));
    // The canopy's brush is still set and would fill the hook of the handle.
    p.setBrush(Qt::NoBrush);
    QPainterPath handle(QPointF(50, 50));
    handle.lineTo(50, 82);
    handle.arcTo(QRectF(36, 74, 14, 16), 0, -180);
    p.drawPath(handle);
    // The tip overlaps the top of the dome, at y 12, by one unit so that no gap shows.
    p.drawLine(QPointF(50, 8), QPointF(50, 13));
}

void star(QPainter& p, QPointF centre, qreal size, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(fourPointStar(QRectF(centre.x() - size / 2, centre.y() - size / 2, size, size)));
}

void paintInBox(QPainter& p, const QString& name, const Palette& c)
{
    // Shared by drizzle, rain and snow: it ends at y 70 and leaves the space below for what falls.
    const QRectF upperCloud(10, 22, 80, 48);
    if (name == QLatin1String("moon.stars.fill")) {
        moon(p, QPointF(44, 56), 30, c);
        star(p, QPointF(76, 24), 18, c.moon);
        star(p, QPointF(86, 50), 11, c.moon);
    } else if (name == QLatin1String("cloud.sun.fill")) {
        // The sun comes first so that the cloud hides its lower part; the moon below follows the
        // same order.
        sun(p, QPointF(64, 34), 16, c);
        cloud(p, QRectF(6, 42, 74, 44), c.cloud);
    } else if (name == QLatin1String("cloud.moon.fill")) {
        moon(p, QPointF(64, 34), 20, c);
        cloud(p, QRectF(6, 42, 74, 44), c.cloud);
    } else if (name == QLatin1String("cloud.fill")) {
        cloud(p, QRectF(6, 24, 88, 54), c.cloud);
    } else if (name == QLatin1String("cloud.fog.fill")) {
        cloud(p, QRectF(10, 12, 80, 48), c.cloud);
        strokes(p, c.fog, 6, {QLineF(14, 72, 86, 72), QLineF(24, 86, 76, 86)});
    } else if (name == QLatin1String("cloud.drizzle.fill")) {
        cloud(p, upperCloud, c.darkCloud);
        dots(p, c.rain, 4.5, {QPointF(30, 80), QPointF(50, 88), QPointF(70, 80), QPointF(40, 96), QPointF(60, 96)});
    } else if (name == QLatin1String("cloud.rain.fill")) {
        cloud(p, upperCloud, c.darkCloud);
        strokes(p, c.rain, 6, {QLineF(32, 76, 26, 94), QLineF(52, 76, 46, 94), QLineF(72, 76, 66, 94)});
    } else if (name == QLatin1String("cloud.snow.fill")) {
        cloud(p, upperCloud, c.cloud);
        dots(p, c.snow, 5, {QPointF(30, 82), QPointF(50, 92), QPointF(70, 82)});
    } else if (name == QLatin1String("cloud.bolt.rain.fill")) {
        cloud(p, QRectF(10, 8, 80, 50), c.darkCloud);
        bolt(p, c.bolt);
        strokes(p, c.rain, 5, {QLineF(28, 66, 24, 80), QLineF(76, 66, 72, 80)});
    } else if (name == QLatin1String("snowflake")) {
        snowflake(p, QPointF(50, 50), 42, c.snow, 7);
    } else if (name == QLatin1String("wind")) {
        wind(p, c.cloud);
    } else if (name == QLatin1String("tshirt.fill")) {
        tshirt(p, c.cloth);
    } else if (name == QLatin1String("umbrella.fill")) {
        umbrella(p, c.cloth);
    } else {
        // The clear-sky name "sun.max.fill" has no branch of its own and arrives here along with
        // unknown names.
        sun(p, QPointF(50, 50), 24, c);
    }
}

} // namespace

void paintWeatherSymbol(QPainter& painter, const QString& name, const QRectF& rect, std::optional<QColor> tint)
{
    const qreal side = std::min(rect.width(), rect.height());
    // Returning before save() keeps the painter's state stack balanced.
    if (side <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The later call acts on the coordinates first, so box points are scaled and then moved. In a
    // 40 × 20 rectangle at the origin the side is 20, the shift (10, 0) and the scale 0.2, which
    // puts the box centre (50, 50) at (20, 10).
    painter.translate(rect.center() - QPointF(side / 2, side / 2));
    painter.scale(side / box, side / box);
    paintInBox(painter, name, tint ? Palette::tinted(*tint) : Palette{});
    painter.restore();
}

} // namespace quellora::ui
