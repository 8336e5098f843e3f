/*
 * Draws a companion's expression as filled and stroked paths. paintDuzavFace turns the centre,
 * radius, gaze and time into a FaceFrame, paints the cheeks, then picks eyes, mouth and drops in a
 * switch over the face. The helpers read that frame, so eyes and mouth agree on ink, pen and
 * position. Distances are fractions of r, apart from a minimum line width, so the face scales with
 * the body. y grows downwards, which makes arcs between 0 and pi sag and arcs between pi and 2 pi
 * arch.
 */
#include "ui/companion/DuzavPainting.h"

#include "core/companion/DuzavMotion.h"
#include "ui/design/Dov.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quellora::ui {

namespace {

using Face = Duzav::Face;
using std::numbers::pi;

const QColor mouthColour = colorFromHex(0x7A2A16);
const QColor tongueColour = colorFromHex(0xFF8E7C);
const QColor cheekColour = colorFromHex(0xFF604E);
const QColor dropColour = withOpacity(colorFromHex(0x96CDFF), 0.95);
const QColor wiltedTearColour = withOpacity(colorFromHex(0xAAC8E6), 0.9);
const QColor wiltedInk = colorFromHex(0x4B4038);

// 15 points on the ellipse (semi-axes rx, ry about centre) at equal angle
// steps from `from` to `to`, in units of pi.
QPainterPath arcPolyline(QPointF centre, double rx, double ry, double from, double to)
{
    QPainterPath path;
    constexpr int points = 15;
    for (int k = 0; k < points; ++k) {
        // Dividing by points - 1 puts the last point on `to`: from 0.14 to 0.86 the steps are 0.72
        // / 14, about 0.051 pi, and k = 14 lands on 0.86.
        const double angle = pi * (from + (to - from) * k / (points - 1));
        const QPointF point(centre.x() + rx * std::cos(angle), centre.y() + ry * std::sin(angle));
        if (k == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    return path;
}

QPainterPath ellipse(QPointF centre, double rx, double ry)
{
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

// A drop 2.5 s tall: its tip lies 1.5 s above `at` and its round bottom s below. The second curve
// mirrors the first, so the two sides match.
QPainterPath dropPath(QPointF at, double s)
{
    const double x = at.x();
    const double y = at.y();
    QPainterPath path;
    path.moveTo(x, y - 1.5 * s);
    path.cubicTo(x + 1.1 * s, y - 0.1 * s, x + 0.8 * s, y + s, x, y + s);
    path.cubicTo(x - 0.8 * s, y + s, x - 1.1 * s, y - 0.1 * s, x, y - 1.5 * s);
    path.closeSubpath();
    return path;
}

// The measures shared by the eye and mouth helpers, worked out once per painting. fx, my and ey
// already include the gaze.
struct FaceFrame {
    double r;
    double e;
    double fx;
    double my;
    double ey;
    // Extra sideways shift of an open eye on top of fx: at look.x = 1 the eye moves 0.1175 r while
    // the mouth moves 0.06 r.
    double px;
    double dy;
    double openness;
    QColor ink;
    QPen line;
};

// k scales the whole eye, openness just its height: with k = 1 and openness 0.5 the ellipse keeps
// its half-width of 0.9 e while its half-height drops from 1.15 e to 0.575 e.
void openEye(QPainter& p, const FaceFrame& f, double x, double k)
{
    p.fillPath(ellipse({x + f.px, f.ey}, 0.9 * f.e * k, 1.15 * f.e * k * f.openness), f.ink);
    // The sparkle could stick out of a partly shut eye, so it goes as soon as a blink starts. It
    // leads the eye slightly, moving 1.25 px for the eye's px.
    if (f.openness == 1) {
        const QPointF sparkle(x + 1.25 * f.px - 0.28 * f.e * k, f.ey + 0.1 * f.e * f.dy - 0.4 * f.e * k);
        p.fillPath(ellipse(sparkle, 0.34 * f.e * k, 0.34 * f.e * k), Qt::white);
    }
}

// The centre is raised by 0.45 e because the arc's ends hang 1.05 e * sin(0.14 pi), about 0.45 e,
// below it; that puts the ends level with f.ey and the sag beneath.
void closedEyeDown(QPainter& p, const FaceFrame& f, double x)
{
    p.strokePath(arcPolyline({x, f.ey - 0.45 * f.e}, 1.05 * f.e, 1.05 * f.e, 0.14, 0.86), f.line);
}

void closedEyeUp(QPainter& p, const FaceFrame& f, double x)
{
    p.strokePath(arcPolyline({x, f.ey + 0.55 * f.e}, 1.05 * f.e, 1.05 * f.e, 1.14, 1.86), f.line);
}

void halfLiddedEye(QPainter& p, const FaceFrame& f, double x)
{
    const double e = f.e;
    QPainterPath lower;
    lower.moveTo(x + 0.95 * e, f.ey);
    // A negative sweep runs clockwise in Qt, from the right end through the bottom to the left, so
    // just the half below the lid is filled.
    lower.arcTo(QRectF(x - 0.95 * e, f.ey - e, 1.9 * e, 2 * e), 0, -180);
    lower.closeSubpath();
    p.fillPath(lower, f.ink);
    p.fillPath(ellipse({x + 0.42 * e, f.ey + 0.36 * e}, 0.26 * e, 0.26 * e), Qt::white);
    QPainterPath lid;
    lid.moveTo(x - 1.25 * e, f.ey - 0.05 * e);
    lid.lineTo(x + 1.25 * e, f.ey - 0.05 * e);
    p.strokePath(lid, f.line);
}

void smile(QPainter& p, const FaceFrame& f, double m)
{
    p.strokePath(arcPolyline({f.fx, f.my + 0.2 * f.r}, m, m, 0.18, 0.82), f.line);
}

void smallMouth(QPainter& p, const FaceFrame& f, double sx, double sy, double y)
{
    p.fillPath(ellipse({f.fx, y}, sx, sy), mouthColour);
}

void straightMouth(QPainter& p, const FaceFrame& f, QPointF from, QPointF to)
{
    QPainterPath path;
    path.moveTo(from);
    path.lineTo(to);
    p.strokePath(path, f.line);
}

void laughingMouth(QPainter& p, const FaceFrame& f)
{
    const double r = f.r;
    QPainterPath mouth;
    mouth.moveTo(f.fx + 0.17 * r, f.my + 0.3 * r);
    // Traces the lower half of an ellipse from the right corner to the left; closing the path then
    // draws the flat upper lip.
    for (int j = 1; j <= 14; ++j)
        mouth.lineTo(f.fx + 0.17 * r * std::cos(j * pi / 14), f.my + 0.3 * r + 0.16 * r * std::sin(j * pi / 14));
    mouth.closeSubpath();
    p.fillPath(mouth, mouthColour);
    p.fillPath(ellipse({f.fx, f.my + 0.42 * r}, 0.094 * r, 0.064 * r), tongueColour);
}

} // namespace

void paintDuzavFace(QPainter& painter, Face face, QPointF look, QPointF centre, double r, double cheeks,
                    std::optional<double> t)
{
    // Written as a negation so that a NaN radius is turned away as well as zero and negative ones.
    if (!(r > 0))
        return;
    FaceFrame f;
    f.r = r;
    f.e = 0.115 * r;
    f.fx = centre.x() + 0.06 * r * look.x();
    f.my = centre.y() + 0.05 * r * look.y();
    f.ey = centre.y() + 0.08 * r + 0.09 * r * look.y();
    f.px = 0.0575 * r * look.x();
    f.dy = look.y();
    f.openness = companion::eyeOpenness(t);
    f.ink = face == Face::wilted ? wiltedInk : colorFromHex(Duzav::ink);
    // The floor of 0.8 takes over below an r of about 11.4, keeping the lines of small faces
    // visible.
    f.line = QPen(f.ink, std::max(0.07 * r, 0.8), Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    f.line.setMiterLimit(10);

    const double left = f.fx - 0.37 * r;
    const double right = f.fx + 0.37 * r;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (face != Face::wilted) {
        // Happy and proud faces blush with at least 0.5: cheeks of 0.3 become 0.5, while 0.7
        // stays.
        const double blush = face == Face::happy || face == Face::proud ? std::max(cheeks, 0.5) : cheeks;
        const QColor colour = withOpacity(cheekColour, blush);
        painter.fillPath(ellipse({f.fx - 0.6 * r, f.my + 0.3 * r}, 0.15 * r, 0.095 * r), colour);
        painter.fillPath(ellipse({f.fx + 0.6 * r, f.my + 0.3 * r}, 0.15 * r, 0.095 * r), colour);
    }

    // There is no default, so a Face added without a case would show its cheeks and nothing else.
    switch (face) {
    case Face::newborn:
        closedEyeDown(painter, f, left);
        closedEyeDown(painter, f, right);
        smile(painter, f, 0.1 * r);
        break;
    case Face::curious:
        openEye(painter, f, left, 1.05);
        openEye(painter, f, right, 1.05);
        smallMouth(painter, f, 0.055 * r, 0.066 * r, f.my + 0.33 * r);
        break;
    case Face::open:
        openEye(painter, f, left, 1);
        openEye(painter, f, right, 1);
        smile(painter, f, 0.17 * r);
        break;
    case Face::happy:
        closedEyeUp(painter, f, left);
        closedEyeUp(painter, f, right);
        laughingMouth(painter, f);
        break;
    case Face::proud:
        closedEyeUp(painter, f, left);
        closedEyeUp(painter, f, right);
        smile(painter, f, 0.2 * r);
        break;
    case Face::serene:
        closedEyeDown(painter, f, left);
        closedEyeDown(painter, f, right);
        smile(painter, f, 0.15 * r);
        break;
    case Face::calm:
        openEye(painter, f, left, 0.92);
        openEye(painter, f, right, 0.92);
        smile(painter, f, 0.2 * r);
        break;
    case Face::asleep:
        closedEyeDown(painter, f, left);
        closedEyeDown(painter, f, right);
        smallMouth(painter, f, 0.045 * r, 0.054 * r, f.my + 0.33 * r);
        break;
    case Face::yawn:
        closedEyeDown(painter, f, left);
        openEye(painter, f, right, 0.8);
        smallMouth(painter, f, 0.14 * r, 0.19 * r, f.my + 0.38 * r);
        painter.fillPath(ellipse({f.fx, f.my + 0.47 * r}, 0.09 * r, 0.07 * r), tongueColour);
        painter.fillPath(dropPath({f.fx - 0.37 * r - 1.5 * f.e, f.ey + 1.1 * f.e}, 0.05 * r), dropColour);
        break;
    case Face::side:
        halfLiddedEye(painter, f, left);
        halfLiddedEye(painter, f, right);
        straightMouth(painter, f, {f.fx - 0.1 * r, f.my + 0.36 * r}, {f.fx + 0.12 * r, f.my + 0.34 * r});
        break;
    case Face::watch:
        openEye(painter, f, left, 1.35);
        openEye(painter, f, right, 1.35);
        straightMouth(painter, f, {f.fx - 0.07 * r, f.my + 0.38 * r}, {f.fx + 0.07 * r, f.my + 0.38 * r});
        painter.fillPath(dropPath({f.fx + 0.78 * r, f.my - 0.34 * r}, 0.07 * r), dropColour);
        break;
    case Face::sigh:
        closedEyeDown(painter, f, left);
        closedEyeDown(painter, f, right);
        // Angles above 1 take the upper part of the ellipse, so the mouth arches with its corners
        // turned down.
        painter.strokePath(arcPolyline({f.fx, f.my + 0.47 * r}, 0.11 * r, 0.09 * r, 1.15, 1.85), f.line);
        break;
    case Face::wilted:
        closedEyeUp(painter, f, left);
        closedEyeUp(painter, f, right);
        painter.strokePath(arcPolyline({f.fx, f.my + 0.5 * r}, 0.14 * r, 0.14 * r, 1.2, 1.8), f.line);
        painter.fillPath(dropPath({f.fx - 0.37 * r - 0.2 * f.e, f.ey + 2.3 * f.e}, 0.06 * r), wiltedTearColour);
        break;
    }
    painter.restore();
}

} // namespace quellora::ui
