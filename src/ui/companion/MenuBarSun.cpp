/*
 * Draws a small sun glyph whose alpha carries the shape, then turns it into tinted images and an
 * icon. paintMenuBarSun builds the silhouette for a stage as one path, lays any ring down first,
 * fills the path over it and finally erases the face, so each step relies on the ones before.
 * menuBarSunImage runs this on a transparent image and swaps the black for the tint, and
 * menuBarSunIcon gathers the result at three scales. Lengths are in points with y down, mostly as
 * fractions of the glyph's radius.
 */
#include "ui/companion/MenuBarSun.h"

#include "core/companion/MenuBarGlyph.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quellora::ui {

namespace {

using std::numbers::pi;

// Eight corners 45 degrees apart, the first straight up, alternate between R and 0.36 R, which
// makes four points: with R = 2 the inner corners lie 0.72 from the centre.
QPainterPath glyphStar(QPointF centre, double R)
{
    QPainterPath star;
    for (int k = 0; k < 8; ++k) {
        const double angle = (-90.0 + 45.0 * k) * pi / 180.0;
        const double distance = k % 2 == 0 ? R : 0.36 * R;
        const QPointF point = centre + distance * QPointF(std::cos(angle), std::sin(angle));
        if (k == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    return star;
}

struct Outline {
    QPainterPath path;
    double cx;
    double cy;
    double r;

    // A spike or ray at angle theta (degrees, y down) of length l and half-width h.
    void spike(double thetaDegrees, double l, double h)
    {
        const double theta = thetaDegrees * pi / 180.0;
        const QPointF u(std::cos(theta), std::sin(theta));
        const QPointF p(-std::sin(theta), std::cos(theta));
        const QPointF c(cx, cy);
        // The length counts from this base, not from the centre: with r = 5 and l = 4 the tip lies
        // 4.1 + 4 = 8.1 from the centre.
        const double d = 0.82 * r;
        path.moveTo(c + d * u + h * p);
        // The control points keep slightly more than the full half-width at mid-length, so the
        // sides bulge outwards instead of running straight to the tip.
        path.quadTo(c + (d + l / 2) * u + 1.05 * h * p, c + (d + l) * u);
        path.quadTo(c + (d + l / 2) * u - 1.05 * h * p, c + d * u - h * p);
        path.closeSubpath();
    }

    // A tuft on top of the body, H high and K wide, whose tip falls to the right as the droop D
    // grows. At D = 0 the tip is 0.2 K right of the centre and 0.8 H above the base line b; at D =
    // 1 it is 0.75 K to the right and only 0.08 H above.
    void crest(double H, double K, double D)
    {
        const double b = cy - 0.86 * r;
        path.moveTo(cx - 0.27 * K, b + 0.1 * H);
        path.cubicTo(cx - 0.34 * K, b - 0.36 * H, cx - 0.02 * K, b - 0.42 * H, cx + (0.2 + 0.55 * D) * K,
                     b - (0.8 - 0.72 * D) * H);
        path.cubicTo(cx + (0.1 + 0.2 * D) * K, b - 0.36 * H, cx + 0.36 * K, b - 0.22 * H, cx + 0.27 * K, b + 0.1 * H);
        path.closeSubpath();
    }

    void body() { path.addEllipse(QRectF(cx - 1.03 * r, cy - 0.98 * r, 2.06 * r, 1.96 * r)); }

    void drop()
    {
        path.moveTo(cx + 0.3 * r, cy - 1.85 * r);
        path.cubicTo(cx + 0.2 * r, cy - 1.15 * r, cx + 1.08 * r, cy - 0.7 * r, cx + r, cy + 0.08 * r);
        // Through the lowest point, clockwise on screen.
        path.arcTo(QRectF(cx - r, cy + 0.08 * r - r, 2 * r, 2 * r), 0, -180);
        path.cubicTo(cx - 1.08 * r, cy - 0.6 * r, cx - 0.2 * r, cy - 0.95 * r, cx + 0.3 * r, cy - 1.85 * r);
        path.closeSubpath();
    }
};

void outlineStage(Outline& o, int stage, const companion::MenuBarGlyph& g, companion::MenuBarMoodFactors m)
{
    const double r = g.r;
    switch (stage) {
    case 0:
        o.drop();
        return;
    case 1: {
        // The floor is in points, not a share of r, so a small glyph keeps rays at least 1.24
        // points wide at the base.
        const double side = std::max(0.32 * r, 0.62);
        o.spike(-90, 1.11 * r * m.rays, std::max(0.34 * r, 0.62));
        o.spike(0, 0.95 * r * m.rays, side);
        o.spike(90, 0.88 * r * m.rays, side);
        o.spike(180, 0.95 * r * m.rays, side);
        break;
    }
    case 2: {
        const double h = std::max(0.3 * r, 0.62);
        o.spike(0, 0.8 * r * m.rays, h);
        o.spike(90, 0.62 * r * m.rays, h);
        o.spike(180, 0.8 * r * m.rays, h);
        o.crest(0.62 * r, 1.5 * 0.62 * r, m.droop);
        break;
    }
    case 3: {
        const double h = std::max(0.3 * r, 0.62);
        o.spike(0, 0.66 * r * m.rays, h);
        o.spike(90, 0.7 * r * m.rays, h);
        o.spike(180, 0.66 * r * m.rays, h);
        o.crest(r, r, m.droop);
        break;
    }
    default: {
        // Starts at 1 because ray 0 would point straight up, where the crest goes. With g.n = 8,
        // ray 1 points to -45 degrees with the length g.S and ray 2 to 0 degrees with g.L.
        for (int i = 1; i < g.n; ++i)
            o.spike(360.0 * i / g.n - 90.0, (i % 2 == 0 ? g.L : g.S) * r * m.rays, std::max(g.w * r, 0.62));
        // Once grow exceeds 1, an upright crest ends 0.12 r beyond the long rays: for g.L * m.rays
        // = 1, grow is 1.35, the crest tip is 0.86 r + 1.08 r = 1.94 r from the centre and a long
        // ray's 1.82 r. The width then grows more slowly than the height, to 1.22 r here.
        const double grow = std::max((g.L * m.rays + 0.08) / 0.8, 1.0);
        o.crest(grow * r, std::min(0.95 / grow + 0.2, 1.0) * grow * r, m.droop);
        break;
    }
    }
    o.body();
}

void strokeEllipse(QPainter& painter, QPointF at, double rotation, double lineWidth, const QRectF& rect)
{
    painter.save();
    painter.translate(at);
    painter.rotate(rotation * 180 / pi);
    painter.setPen(QPen(Qt::black, lineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(rect);
    painter.restore();
}

void cutFace(QPainter& painter, int stage, MenuBarMood mood, double cx, double cy, double r)
{
    // Erases by the source's alpha, so the black below only means full strength. The mode stays
    // set on return, and the caller's restore undoes it.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    // The round part of the drop is centred 0.08 r below cy, and the face moves down with it.
    const double fy = stage == 0 ? cy + 0.08 * r : cy;
    const QPointF eyes[2] = {{cx - 0.37 * r, fy - 0.14 * r}, {cx + 0.37 * r, fy - 0.14 * r}};
    if (mood == MenuBarMood::asleep) {
        QPainterPath lids;
        for (const QPointF& eye : eyes) {
            lids.moveTo(eye.x() - 0.19 * r, eye.y());
            lids.quadTo(eye.x(), eye.y() + 0.24 * r, eye.x() + 0.19 * r, eye.y());
        }
        painter.strokePath(lids, QPen(Qt::black, std::max(0.15 * r, 0.8), Qt::SolidLine, Qt::RoundCap));
        const double mouth = std::max(0.11 * r, 0.55);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawEllipse(QPointF(cx, fy + 0.38 * r), mouth, mouth);
        return;
    }
    const double eye = std::max(0.15 * r, 0.62);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const QPointF& centre : eyes)
        painter.drawEllipse(centre, eye, eye);
    // The middle of the mouth lies halfway between q and k. A frown has its ends at 0.46 r and its
    // middle at 0.29 r, which is higher; otherwise the ends are at 0.2 r and the middle sags to
    // 0.41 r, a smile.
    const bool frown = mood == MenuBarMood::wilted;
    const double a = frown ? 0.34 : 0.36;
    const double q = frown ? 0.46 : 0.2;
    const double k = frown ? 0.12 : 0.62;
    QPainterPath mouth;
    mouth.moveTo(cx - a * r, fy + q * r);
    mouth.quadTo(cx, fy + k * r, cx + a * r, fy + q * r);
    painter.strokePath(mouth, QPen(Qt::black, std::max(0.19 * r, 0.85), Qt::SolidLine, Qt::RoundCap));
}

} // namespace

void paintMenuBarSun(QPainter& painter, int stage, MenuBarMood mood, double width)
{
    // Must come before the table lookup, which has no bounds check of its own.
    stage = std::clamp(stage, 0, 7);
    const auto& glyph = companion::menuBarGlyphs[static_cast<std::size_t>(stage)];
    const auto factors = companion::menuBarMoodFactors(mood);
    Outline outline{QPainterPath(), stage == 0 ? width / 2 - 0.4 : width / 2, glyph.y, glyph.r};
    outline.path.setFillRule(Qt::WindingFill);
    outlineStage(outline, stage, glyph, factors);
    const double cx = outline.cx;
    const double cy = outline.cy;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (stage == 2)
        strokeEllipse(painter, {cx + 0.2, 2.7}, -0.08, 1.05, QRectF(-3.7, -1.25, 7.4, 2.5));
    if (stage == 3) {
        strokeEllipse(painter, {cx, cy}, -0.32, 1.0, QRectF(-8.5, -2.7, 17, 5.4));
        // A gap between the ring and the body, and one around the star.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        // The stroke is centred on the outline, so it clears 1.1 points of ring outside it. This
        // has to happen before the outline is filled, or it would eat into the body's edge.
        painter.strokePath(outline.path, QPen(Qt::black, 2.2, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        if (mood != MenuBarMood::wilted) {
            // This offset lies on the ring: turned back by 0.32 radians it is about (8.46, 0.27),
            // a point of the ellipse with half axes 8.5 and 2.7.
            const QPointF starCentre(cx + 8.112923955798038, cy - 2.408328493952224);
            painter.fillPath(glyphStar(starCentre, 3.1), Qt::black);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.fillPath(glyphStar(starCentre, 2.0), Qt::black);
        }
    }
    // A wilted stage 3 arrives here still in the erasing mode, in which the fill would remove
    // instead of paint.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillPath(outline.path, Qt::black);
    cutFace(painter, stage, mood, cx, cy, glyph.r);
    painter.restore();
}

QImage menuBarSunImage(int stage, MenuBarMood mood, int scale, const QColor& tint)
{
    const double width = companion::menuBarGlyphWidth(stage);
    const QSize pixels(static_cast<int>(width) * scale, static_cast<int>(companion::menuBarGlyphHeight) * scale);
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    // A new QImage holds uninitialised memory, and leftover alpha would show up as tint.
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.scale(scale, scale);
        paintMenuBarSun(painter, stage, mood, width);
        // Keep the drawing's alpha, take the panel's colour.
        painter.resetTransform();
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), tint);
    }
    // Set only after painting: a painter opened on an image with this ratio would already scale by
    // it, and the scale above would then apply twice.
    image.setDevicePixelRatio(scale);
    return image;
}

QIcon menuBarSunIcon(int stage, MenuBarMood mood, const QColor& tint)
{
    QIcon icon;
    // Each pixmap keeps its ratio, so the three count as one size in points and QIcon can choose
    // by screen. A scale whose image could not be made is left out.
    for (const int scale : {1, 2, 3}) {
        const QImage image = menuBarSunImage(stage, mood, scale, tint);
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace quellora::ui
