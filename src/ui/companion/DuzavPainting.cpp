/*
 * Paints the companion layer by layer. deriveLook turns a Duzav, a canvas size and a time into a
 * look; sceneFor joins it with the colours into a Scene, and the layer functions draw from that.
 * paintDuzav goes from the glow through orbits and riders to the front slices, while
 * paintDuzavFrontSlice and paintDuzavGlow draw one share and the query functions return shapes or
 * areas for a caller to place. Scenes use canvas coordinates with the origin at rect's top left,
 * so painting functions translate the painter and queries shift their results. A time that isn't
 * finite counts as 0.
 */
#include "ui/companion/DuzavPainting.h"

#include "core/companion/DuzavLook.h"
#include "ui/companion/SleepLetters.h"
#include "ui/design/Blur.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace quellora::ui {

namespace {

using std::numbers::pi;
using Form = Duzav::Form;
const QColor riderColour = colorFromUnit(1.0, 224.0 / 255.0, 150.0 / 255.0);

// Unit vector for an angle in radians. With y pointing down, angles grow clockwise: 0 is right, pi
// / 2 is down and -pi / 2 is up.
QPointF dir(double angle)
{
    return {std::cos(angle), std::sin(angle)};
}

// A radial gradient centred at `centre` whose stops run from radius `inner`
// to `outer`; inside `inner` it keeps the first colour.
QRadialGradient ringGradient(QPointF centre, double inner, double outer,
                             std::initializer_list<std::pair<double, QColor>> stops)
{
    QRadialGradient gradient(centre, outer);
    gradient.setColorAt(0, stops.begin()->second);
    // Rescales a stop from the ring to the whole radius. The flare runs from R to 3.1 R, so its
    // stop at 0.45 lands on (1 + 0.45 * 2.1) / 3.1, about 0.63. `outer` must be above zero, which
    // the callers' check of R ensures.
    for (const auto& [location, colour] : stops)
        gradient.setColorAt(std::clamp((inner + location * (outer - inner)) / outer, 0.0, 1.0), colour);
    return gradient;
}

// The square around a disc of `radius`: a radial gradient that fades to
// nothing at the disc's edge fills it as the disc would, without the cost
// of an antialiased outline around a large area.
QRectF square(QPointF centre, double radius)
{
    return {centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius};
}

QPainterPath disc(QPointF centre, double radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// Everything a layer needs besides the painter.
struct Scene {
    // Both references point at the caller's objects, so a Scene must not outlive the Duzav and
    // look it was built from.
    const Duzav& duzav;
    const companion::DuzavLook& look;
    std::array<QColor, 4> colours;
    double t;
    double R;
    QPointF c;
};

void paintFlare(QPainter& p, const Scene& s, double pulse)
{
    const double R = s.R;
    p.fillRect(square(s.c, 3.1 * R),
               ringGradient(s.c, R, 3.1 * R,
                            {{0, withOpacity(colorFromHex(0xFFA14A), 0.46 * pulse)},
                             {0.45, withOpacity(colorFromHex(0xFF913A), 0.17 * pulse)},
                             {1, withOpacity(colorFromHex(0xFF913A), 0)}}));
    // Built lying flat about the origin, then turned and moved for each beam. A quadratic curve
    // reaches halfway to its control point, so the lens is 0.16 R thick in the middle, not 0.32 R.
    QPainterPath lens;
    lens.moveTo(-3.1 * R, 0);
    lens.quadTo(0, -0.16 * R, 3.1 * R, 0);
    lens.quadTo(0, 0.16 * R, -3.1 * R, 0);
    lens.closeSubpath();
    const QColor beam = colorFromUnit(1.0, 222.0 / 255.0, 160.0 / 255.0);
    for (const double angle : {0.0, pi / 2}) {
        QTransform place;
        place.translate(s.c.x(), s.c.y());
        place.rotateRadians(angle);
        // The path is mapped instead of the painter being turned, so the gradient has to be laid
        // along the beam by hand, from one tip to the other.
        QLinearGradient gradient(s.c + 3.1 * R * dir(angle + pi), s.c + 3.1 * R * dir(angle));
        gradient.setColorAt(0, withOpacity(beam, 0));
        gradient.setColorAt(0.5, withOpacity(beam, 0.8 * pulse));
        gradient.setColorAt(1, withOpacity(beam, 0));
        p.fillPath(place.map(lens), gradient);
    }
}

void paintGlow(QPainter& p, const Scene& s, double pulse)
{
    const QColor glow = colorFromHex(s.look.glowColour);
    // The fade starts at 0.7 R, beneath the body that is painted later, so no gap shows between
    // body and glow.
    p.fillRect(square(s.c, 2.2 * s.R), ringGradient(s.c, 0.7 * s.R, 2.2 * s.R,
                                                  {{0, withOpacity(glow, s.look.glowStrength * pulse)},
                                                   {1, withOpacity(glow, 0)}}));
}

std::vector<OrbitLine> orbitLines(const Scene& s)
{
    const QColor base = s.duzav.silhouette ? QColor(Qt::white)
                                           : colorFromHex(s.duzav.wilted ? 0xB8AFA2 : 0xFFD696);
    const auto& orbits = s.look.form->orbits;
    QTransform place;
    place.translate(s.c.x(), s.c.y());
    // orbitTilt is in radians, while QTransform::rotate expects degrees.
    place.rotate(companion::orbitTilt * 180 / pi);
    QPainterPathStroker stroker;
    // Below R = 37.5 the width stays at 0.75 so that thin lines don't vanish.
    stroker.setWidth(std::max(0.02 * s.R, 0.75));
    std::vector<OrbitLine> lines;
    for (std::size_t k = 0; k < orbits.size(); ++k) {
        const double a = orbits[k].radius * s.R;
        // The first orbit is the strongest; wilting halves both levels, to 0.3 and 0.2.
        const double opacity = (k == 0 ? 0.6 : 0.4) * (s.duzav.wilted ? 0.5 : 1.0);
        QPainterPath ellipse;
        ellipse.addEllipse(QPointF(0, 0), a, orbits[k].flatten * a);
        lines.push_back({place.map(stroker.createStroke(ellipse)), withOpacity(base, opacity)});
    }
    return lines;
}

void paintOrbits(QPainter& p, const Scene& s)
{
    for (const OrbitLine& line : orbitLines(s))
        p.fillPath(line.outline, line.colour);
}

void paintRiders(QPainter& p, const Scene& s)
{
    const QColor colour = s.duzav.silhouette ? QColor(Qt::white) : riderColour;
    // When the look doesn't move, the riders are held where they stand at time 0.
    const double t = s.look.moving ? s.t : 0;
    for (const auto& rider : companion::placeRiders(*s.look.form, s.R, {s.c.x(), s.c.y()}, t)) {
        const QPointF centre(rider.centre.x, rider.centre.y);
        if (rider.star)
            p.fillPath(duzavStar(centre, rider.radius), colour);
        else
            p.fillPath(disc(centre, rider.radius), withOpacity(colour, 0.95));
    }
}

// One petal, ray or side petal: direction a, drawn length L, half-width W,
// nominal length factor k for its gradient. Without its outline, only where
// it is.
FrontShape petal(const Scene& s, double a, double L, double W, double k, bool outline)
{
    // The base lies inside the body's edge, so the body painted afterwards covers the petal's
    // straight lower end.
    const QPointF base = s.c + 0.86 * s.R * dir(a);
    if (!outline)
        return {{}, {}, base, a, L, s.R};
    const QPointF tip = base + L * dir(a);
    const QPointF across = W * dir(a + pi / 2);
    QPainterPath petal;
    petal.moveTo(base + across);
    petal.quadTo(base + 0.5 * L * dir(a) + 1.05 * across, tip);
    petal.quadTo(base + 0.5 * L * dir(a) - 1.05 * across, base - across);
    petal.closeSubpath();
    // The far end is the tip's place without the pulse: with k = 0.7 and energy 1 it lies at 1.56
    // R. The colours therefore stay put while the petal stretches and shrinks.
    QLinearGradient gradient(s.c + 0.8 * s.R * dir(a), s.c + (k * s.look.energy + 0.86) * s.R * dir(a));
    gradient.setColorAt(0, s.colours[1]);
    gradient.setColorAt(1, s.colours[3]);
    return {petal, gradient, base, a, L, s.R};
}

void addSparkPetals(std::vector<FrontShape>& shapes, const Scene& s, bool outlines)
{
    struct Petal {
        double direction, k, width, phase;
    };
    // Up, right, down and left, with the upper petal the longest. The phases differ so that the
    // petals don't pulse in step.
    constexpr std::array<Petal, 4> petals = {{{-pi / 2, 0.7, 0.24, 0}, {0, 0.55, 0.22, 1}, {pi / 2, 0.5, 0.22, 2},
                                             {pi, 0.55, 0.22, 3}}};
    for (const Petal& one : petals) {
        const double L = one.k * s.R * s.look.energy * companion::petalPulse(s.t, one.phase, s.look.moving);
        shapes.push_back(petal(s, one.direction, L, one.width * s.R, one.k, outlines));
    }
}

void addRays(std::vector<FrontShape>& shapes, const Scene& s, const Duzav::Rays& rays, bool outlines)
{
    // Starts at 1 to leave the upright place free, where the crest stands. With a count of 8, i =
    // 1 points at -45 degrees and i = 2 at 0, to the right; even places get the long rays.
    for (int i = 1; i < rays.count; ++i) {
        const double a = (static_cast<double>(i) / rays.count * 360.0 - 90.0) * pi / 180.0;
        const double k = i % 2 == 0 ? rays.longLength : rays.shortLength;
        // Swings the length by 5 percent over 2.8 seconds, with neighbouring rays 0.9 radians
        // apart.
        const double pulse = s.look.moving ? 1 + 0.05 * std::sin(0.9 * i + 2 * pi * s.t / 2.8) : 1;
        shapes.push_back(petal(s, a, s.R * k * s.look.energy * pulse, rays.width * s.R, k, outlines));
    }
}

void addSidePetals(std::vector<FrontShape>& shapes, const Scene& s, double side, bool outlines)
{
    // Right, down and left; the top is left out and the lower petal is slightly shorter. The
    // phases match those that addSparkPetals gives the same directions.
    const std::array<std::array<double, 3>, 3> petals = {{{0, side, 1}, {pi / 2, 0.92 * side, 2}, {pi, side, 3}}};
    for (const auto& [a, k, phase] : petals) {
        const double L = k * s.R * s.look.energy * companion::petalPulse(s.t, phase, s.look.moving);
        shapes.push_back(petal(s, a, L, 0.21 * s.R, k, outlines));
    }
}

FrontShape crest(const Scene& s, bool outline)
{
    if (!outline)
        return {{}, {}, s.c, 0, s.R, s.R};
    double sH = 1;
    double sW = 1;
    if (const auto& rays = s.look.form->rays) {
        // Grows the crest until it tops the long rays: its upright tip rises 0.8 H above yb. With
        // energy 1 and a long length of 1, sH is 1.35 and that tip stands 1.96 R above the centre,
        // against 1.86 R for a ray.
        sH = std::max((s.look.energy * rays->longLength + 0.08) / 0.8, 1.0);
        sW = std::min(0.95 / sH + 0.12, 1.0);
    }
    const double H = sH * s.R;
    const double Wc = sW * H;
    const double cx = s.c.x();
    const double yb = s.c.y() - 0.88 * s.R;
    // Droop moves the tip sideways and down: at 0 it stands 0.2 Wc right of the middle and 0.8 H
    // up, at 1 it hangs at 0.75 Wc and 0.08 H.
    const double d = s.look.crestDroop;
    QPainterPath crest;
    crest.moveTo(cx - 0.27 * Wc, yb + 0.1 * H);
    crest.cubicTo(cx - 0.34 * Wc, yb - 0.36 * H, cx - 0.02 * Wc, yb - 0.42 * H, cx + (0.55 * d + 0.2) * Wc,
                  yb - (0.8 - 0.72 * d) * H);
    crest.cubicTo(cx + (0.2 * d + 0.1) * Wc, yb - 0.36 * H, cx + 0.36 * Wc, yb - 0.22 * H, cx + 0.27 * Wc,
                  yb + 0.1 * H);
    crest.closeSubpath();
    // Aims at the upright tip whatever the droop, so the colours stay put while the crest's
    // outline bends.
    QLinearGradient gradient(QPointF(cx, yb + 0.1 * H), QPointF(cx + 0.2 * H, yb - 0.8 * H));
    gradient.setColorAt(0, s.colours[1]);
    gradient.setColorAt(1, s.colours[3]);
    return {crest, gradient, s.c, 0, s.R, s.R};
}

QPainterPath bodyPath(const Scene& s)
{
    const double R = s.R;
    const double cx = s.c.x();
    const double cy = s.c.y();
    QPainterPath body;
    if (s.duzav.stage != 0) {
        body.addEllipse(s.c, 1.03 * R, 0.98 * R);
        return body;
    }
    // The seed's drop: a pointed top over the lower half of a circle.
    body.moveTo(cx + 0.3 * R, cy - 1.85 * R);
    body.cubicTo(cx + 0.2 * R, cy - 1.15 * R, cx + 1.08 * R, cy - 0.7 * R, cx + R, cy + 0.08 * R);
    // Follows the lower half circle from right to left in 16 steps, about a middle 0.08 R under
    // the centre; paintFace lowers the seed's face by the same amount.
    for (int j = 1; j <= 16; ++j)
        body.lineTo(cx + R * std::cos(j * pi / 16), cy + 0.08 * R + R * std::sin(j * pi / 16));
    body.cubicTo(cx - 1.08 * R, cy - 0.6 * R, cx - 0.2 * R, cy - 0.95 * R, cx + 0.3 * R, cy - 1.85 * R);
    body.closeSubpath();
    return body;
}

void paintBody(QPainter& p, const Scene& s)
{
    // The light comes from the upper left. That point is 0.4 R off the centre, so the far edge of
    // a round body is at most 1.43 R away and the radius of 1.45 R covers it.
    QRadialGradient gradient(s.c + QPointF(-0.24 * s.R, -0.32 * s.R), 1.45 * s.R);
    gradient.setColorAt(0, s.colours[0]);
    gradient.setColorAt(0.03, s.colours[0]);
    gradient.setColorAt(0.34, s.colours[1]);
    gradient.setColorAt(0.68, s.colours[2]);
    gradient.setColorAt(1, s.colours[3]);
    p.fillPath(bodyPath(s), gradient);
}

void paintHighlight(QPainter& p, const Scene& s)
{
    QPainterPath highlight;
    highlight.addEllipse(QPointF(0, 0), 0.2 * s.R, 0.1 * s.R);
    QTransform place;
    place.translate(s.c.x() - 0.42 * s.R, s.c.y() - 0.52 * s.R);
    place.rotateRadians(-0.6);
    p.fillPath(place.map(highlight), whiteAt(s.duzav.wilted ? 0.3 : 0.5));
}

void paintHaloRing(QPainter& p, const Scene& s)
{
    QPainterPathStroker stroker;
    stroker.setWidth(0.1 * s.R);
    const QPainterPath ring = stroker.createStroke(haloRing(s.c, s.R, s.look.moving ? s.t : 0));
    // Without an offset the shadow spreads evenly around the ring and acts as a glow; it comes
    // first so that the ring stays crisp on top.
    paintShadow(p, ring, withOpacity(colorFromHex(0xFFDC82), 0.8), 0.15 * s.R, QPointF(0, 0));
    p.fillPath(ring, colorFromHex(s.duzav.wilted ? 0xC2B8AA : 0xFFE08A));
}

void paintTwinkles(QPainter& p, const Scene& s)
{
    // Capped at the table's size, so a form asking for more twinkles can't index past its end.
    const int count = std::min<int>(s.look.form->twinkles, static_cast<int>(Duzav::twinkleSpots.size()));
    for (int k = 0; k < count; ++k) {
        const auto& spot = Duzav::twinkleSpots[static_cast<std::size_t>(k)];
        const QPointF centre = s.c + QPointF(spot.x * s.R, spot.y * s.R);
        p.fillPath(duzavStar(centre, spot.size * s.R),
                   withOpacity(riderColour, companion::twinkleOpacity(k, s.t, s.look.moving)));
    }
}

std::vector<SleepLetter> sleepLetters(const Scene& s)
{
    std::vector<SleepLetter> letters;
    if (!s.look.sleepLetters || s.duzav.bare || s.duzav.silhouette)
        return letters;
    for (int j = 0; j < 2; ++j) {
        const auto letter = companion::sleepLetter(j, s.t, s.look.moving);
        // Pixel sizes are whole numbers, as the interface's fonts round them.
        const double size = std::max(letter.size * s.R, 6.0);
        letters.push_back({s.c + QPointF(letter.dx * s.R, letter.dy * s.R), static_cast<int>(std::lround(size)),
                           std::max(letter.opacity, 0.0)});
    }
    return letters;
}

void paintSleepLetters(QPainter& p, const Scene& s)
{
    for (const SleepLetter& letter : sleepLetters(s))
        paintSleepLetter(p, letter);
}

void paintGlowLayers(QPainter& p, const Scene& s)
{
    if (s.duzav.silhouette || s.duzav.bare)
        return;
    const double pulse = companion::flarePulse(s.t, s.look.moving);
    // A dormant companion loses its flare but keeps the glow; both share one pulse and so breathe
    // together.
    if (s.look.form->flare && !s.look.dormant)
        paintFlare(p, s, pulse);
    paintGlow(p, s, pulse);
}

Scene sceneFor(const Duzav& duzav, const companion::DuzavLook& look, double t)
{
    std::array<QColor, 4> colours;
    for (std::size_t k = 0; k < colours.size(); ++k)
        colours[k] = duzav.silhouette ? QColor(Qt::white) : colorFromHex(look.palette[k]);
    // Fields are filled by position, so this order must follow Scene's.
    return Scene{duzav, look, colours, t, look.R, QPointF(look.centre.x, look.centre.y)};
}

// What `use` makes of the scene at t, read without the gaze: reading it
// would step the eyes, and only the size and place matter to what is asked.
template <typename Use>
auto withStillScene(const Duzav& duzav, const QRectF& rect, double t, Use use)
{
    if (!std::isfinite(t))
        t = 0;
    Duzav still = duzav;
    still.gaze = nullptr;
    const auto look = companion::deriveLook(still, rect.width(), rect.height(), t);
    // `still` and `look` end with this call, so `use` must return a value that doesn't refer to
    // the scene. Its coordinates are still relative to rect's top left.
    return use(sceneFor(still, look, t));
}

// The crest comes last and so covers the petals and rays it overlaps. Stage 0 gets none, as the
// point of its body takes that place.
std::vector<FrontShape> behindBody(const Scene& s, bool outlines)
{
    const Form& form = *s.look.form;
    std::vector<FrontShape> shapes;
    if (s.duzav.stage == 1)
        addSparkPetals(shapes, s, outlines);
    if (form.rays)
        addRays(shapes, s, *form.rays, outlines);
    if (form.side)
        addSidePetals(shapes, s, *form.side, outlines);
    if (s.duzav.stage != 0 && s.duzav.stage != 1)
        shapes.push_back(crest(s, outlines));
    return shapes;
}

void paintBehindBody(QPainter& p, const Scene& s)
{
    for (const FrontShape& shape : behindBody(s, true))
        p.fillPath(shape.path, shape.brush);
}

void paintBodyStack(QPainter& p, const Scene& s)
{
    paintBody(p, s);
    if (!s.duzav.silhouette)
        paintHighlight(p, s);
}

void paintHalo(QPainter& p, const Scene& s)
{
    if (s.duzav.stage != 2)
        return;
    // The silhouette's ring has no glow and is frozen at time 0.
    if (s.duzav.silhouette) {
        QPainterPathStroker stroker;
        stroker.setWidth(0.1 * s.R);
        p.fillPath(stroker.createStroke(haloRing(s.c, s.R, 0)), Qt::white);
        return;
    }
    paintHaloRing(p, s);
}

void paintFace(QPainter& p, const Scene& s)
{
    const Duzav& duzav = s.duzav;
    const Form& form = *s.look.form;
    if (duzav.silhouette)
        return;
    // A face smaller than the body sits higher: at form.face = 0.8 it moves up by 0.05 R.
    const QPointF faceCentre(s.c.x(), s.c.y() + (duzav.stage == 0 ? 0.08 * s.R : 0) - 0.25 * (1 - form.face) * s.R);
    paintDuzavFace(p, s.look.face, QPointF(s.look.look.x, s.look.look.y), faceCentre, form.face * s.R, form.cheeks,
                   s.look.moving ? std::optional<double>(s.t) : std::nullopt);
}

// The front slices in the order the whole drawing paints them; the sleep
// letters close the last one.
void paintFrontSlices(QPainter& p, const Scene& s, bool room, std::initializer_list<FrontSlice> slices)
{
    // Captures the list by value, which copies just its handle; the entries live until the
    // caller's call ends. The checks below, not the list's order, decide what is painted first.
    const auto has = [slices](FrontSlice slice) {
        return std::find(slices.begin(), slices.end(), slice) != slices.end();
    };
    if (room && has(FrontSlice::behindBody))
        paintBehindBody(p, s);
    if (room && has(FrontSlice::body))
        paintBodyStack(p, s);
    if (room && has(FrontSlice::halo))
        paintHalo(p, s);
    if (room && has(FrontSlice::face))
        paintFace(p, s);
    if (room && has(FrontSlice::twinkles) && !s.duzav.silhouette && !s.look.dormant)
        paintTwinkles(p, s);
    if (has(FrontSlice::sleepLetters))
        paintSleepLetters(p, s);
}

} // namespace

void paintDuzav(QPainter& painter, const Duzav& duzav, const QRectF& rect, double t)
{
    if (!std::isfinite(t))
        t = 0;
    const auto look = companion::deriveLook(duzav, rect.width(), rect.height(), t);
    const Scene scene = sceneFor(duzav, look, t);

    painter.save();
    painter.translate(rect.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    const bool back = duzav.part == Duzav::Part::all || duzav.part == Duzav::Part::back;
    const bool riders = duzav.part == Duzav::Part::all || duzav.part == Duzav::Part::riders;
    const bool front = duzav.part == Duzav::Part::all || duzav.part == Duzav::Part::front;
    // With no room every shape collapses onto the centre; only the sleep
    // letters keep a visible size.
    const bool room = scene.R > 0;

    if (room && back)
        paintGlowLayers(painter, scene);
    if (room && back)
        paintOrbits(painter, scene);
    // Wilting takes the riders away while their orbits stay, at half strength.
    if (room && riders && !duzav.wilted)
        paintRiders(painter, scene);
    if (front)
        paintFrontSlices(painter, scene, room,
                         {FrontSlice::behindBody, FrontSlice::body, FrontSlice::halo, FrontSlice::face,
                          FrontSlice::twinkles, FrontSlice::sleepLetters});
    painter.restore();
}

void paintDuzavFrontSlice(QPainter& painter, const Duzav& duzav, const QRectF& rect, double t, FrontSlice slice)
{
    if (!std::isfinite(t))
        t = 0;
    // Each call derives its own look, so painting slices one by one means one derivation per
    // slice, gaze included. This function doesn't consult duzav.part.
    const auto look = companion::deriveLook(duzav, rect.width(), rect.height(), t);
    const Scene scene = sceneFor(duzav, look, t);
    painter.save();
    painter.translate(rect.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    paintFrontSlices(painter, scene, scene.R > 0, {slice});
    painter.restore();
}

std::vector<SleepLetter> duzavSleepLetters(const Duzav& duzav, const QRectF& rect, double t)
{
    std::vector<SleepLetter> letters = withStillScene(duzav, rect, t, sleepLetters);
    for (SleepLetter& letter : letters)
        letter.centre += rect.topLeft();
    return letters;
}

QRectF duzavOnBodyReach(const Duzav& duzav, const QRectF& rect, double t)
{
    // Without room, or for a silhouette, the result is a rectangle of no size, which isEmpty()
    // reports as empty.
    const QRectF onBody = withStillScene(duzav, rect, t, [](const Scene& s) {
        QRectF reach;
        if (s.R > 0 && !s.duzav.silhouette) {
            // The face stays within the body, however the gaze turns it.
            reach = square(s.c, 1.5 * s.R);
            const int count = std::min<int>(s.look.form->twinkles, static_cast<int>(Duzav::twinkleSpots.size()));
            // Must mirror when paintFrontSlices draws twinkles and where paintTwinkles puts them,
            // or a star could leave traces outside the cleared area.
            for (int k = 0; !s.look.dormant && k < count; ++k) {
                const auto& spot = Duzav::twinkleSpots[static_cast<std::size_t>(k)];
                reach |= square(s.c + QPointF(spot.x * s.R, spot.y * s.R), spot.size * s.R);
            }
        }
        return reach;
    });
    return onBody.translated(rect.topLeft());
}

std::vector<FrontShape> duzavShapesBehindBody(const Duzav& duzav, const QRectF& rect, double t, ShapeOutlines outlines)
{
    if (!std::isfinite(t))
        t = 0;
    const auto look = companion::deriveLook(duzav, rect.width(), rect.height(), t);
    if (!(look.R > 0))
        return {};
    const bool withOutlines = outlines == ShapeOutlines::with;
    std::vector<FrontShape> shapes = behindBody(sceneFor(duzav, look, t), withOutlines);
    for (FrontShape& shape : shapes) {
        // Moving the anchor is enough for the placing: angle, length and radius don't depend on
        // where the canvas lies.
        shape.anchor += rect.topLeft();
        if (!withOutlines)
            continue;
        shape.path.translate(rect.topLeft());
        // The gradient's points are in the canvas's coordinates too.
        shape.brush.setTransform(QTransform::fromTranslate(rect.left(), rect.top()));
    }
    return shapes;
}

std::vector<OrbitLine> duzavOrbitLines(const Duzav& duzav, const QRectF& rect, double t)
{
    std::vector<OrbitLine> lines =
        withStillScene(duzav, rect, t, [](const Scene& s) { return s.R > 0 ? orbitLines(s) : std::vector<OrbitLine>(); });
    for (OrbitLine& line : lines)
        line.outline.translate(rect.topLeft());
    return lines;
}

void paintDuzavGlow(QPainter& painter, const Duzav& duzav, const QRectF& rect, double t)
{
    if (!std::isfinite(t))
        t = 0;
    const auto look = companion::deriveLook(duzav, rect.width(), rect.height(), t);
    // Checked before painting because ringGradient divides by a multiple of R.
    if (!(look.R > 0))
        return;
    painter.save();
    painter.translate(rect.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    paintGlowLayers(painter, sceneFor(duzav, look, t));
    painter.restore();
}

} // namespace quellora::ui
