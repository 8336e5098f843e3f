#pragma once

#include "core/companion/Duzav.h"
#include "ui/companion/SleepLetters.h"

#include <QBrush>
#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

class QPainter;

namespace quellora::ui {

// Paints the layers of `duzav` that its `part` selects into `rect` at time t
// (the fixed time, the clock's seconds since 1 January 2001, or 0 for a
// still). Every companion of the program is drawn here except the tray glyph
// and the sun mark.
void paintDuzav(QPainter& painter, const Duzav& duzav, const QRectF& rect, double t);

// The front layer in the three slices the live companion composes, painted
// in this order: what lies behind the body (petals, rays, side petals and
// the swaying crest), the body itself (body and highlight: its picture
// changes only with the body's size and place), the stage-2 halo ring with
// its glow (it only bobs and breathes), what lies on the body: the face,
// then the twinkles over it, and last a sleeping companion's letters beside
// its head. Together they paint what `front` paints.
enum class FrontSlice { behindBody, body, halo, face, twinkles, sleepLetters };
void paintDuzavFrontSlice(QPainter& painter, const Duzav& duzav, const QRectF& rect, double t, FrontSlice slice);
// Where the face and twinkles may paint at t, so that a layer can clear and
// repaint only that much.
QRectF duzavOnBodyReach(const Duzav& duzav, const QRectF& rect, double t);
// The letters the sleep-letter slice paints at t (none when the companion
// is awake), for a layer that places their pictures itself.
std::vector<SleepLetter> duzavSleepLetters(const Duzav& duzav, const QRectF& rect, double t);

// Only the flare and glow behind the body (nothing with silhouette or bare):
// the part of the back layer whose opacity pulses.
void paintDuzavGlow(QPainter& painter, const Duzav& duzav, const QRectF& rect, double t);

// A shape behind the body that moves on its own (a pulsing petal, ray or
// side petal, or the swaying crest), as the whole drawing fills it at t, with
// what places it: a layer may fill it once and move the picture to where
// the shape is at another time. A petal grows from `anchor` (its base) along
// `angle` by `length`; the crest's anchor is the body's centre and its length
// the body's radius. `radius` is the body's.
struct FrontShape {
    QPainterPath path;
    QBrush brush;
    QPointF anchor;
    double angle = 0;
    double length = 0;
    double radius = 0;
};
// In the order the front slice behind the body paints them. Without outlines
// each shape is only placed (anchor, angle, length and radius; no path or
// brush): building the outlines costs more than moving a kept picture of them.
enum class ShapeOutlines { with, without };
std::vector<FrontShape> duzavShapesBehindBody(const Duzav& duzav, const QRectF& rect, double t,
                                              ShapeOutlines outlines = ShapeOutlines::with);

// The orbit lines of the back layer as filled outlines, in the order drawn.
struct OrbitLine {
    QPainterPath outline;
    QColor colour;
};
std::vector<OrbitLine> duzavOrbitLines(const Duzav& duzav, const QRectF& rect, double t);

// The expression: eyes, mouth, cheeks and drops for a face of radius r.
// `look` is the gaze offset already scaled; without t nothing blinks.
void paintDuzavFace(QPainter& painter, Duzav::Face face, QPointF look, QPointF centre, double r, double cheeks,
                    std::optional<double> t);

// The four-point star of riders and twinkles, outer radius s.
QPainterPath duzavStar(QPointF centre, double s);

// The tilted ring floating over the stage-2 companion, and its middle, which
// bobs with t; both scale with r.
QPainterPath haloRing(QPointF centre, double r, double t);
QPointF haloRingCentre(QPointF centre, double r, double t);

// The outline of one rider, in the coordinates of the canvas it was made for.
struct RiderShape {
    QPainterPath path;
    bool star = false;
};

// What the whole drawing would paint for the riders at t in a canvas of
// `size`, for a layer that moves them on its own; empty without riders.
std::vector<RiderShape> riderShapes(const Duzav& duzav, QSizeF size, double t);

} // namespace quellora::ui
