#include "ui/companion/LiveDuzav.h"

#include "core/companion/DuzavLook.h"
#include "core/companion/DuzavMotion.h"
#include "ui/companion/DuzavView.h"
#include "ui/design/Dov.h"
#include "ui/design/ImageBands.h"
#include "ui/design/PaintedPixels.h"
#include "ui/design/SpringAnimator.h"

#include <QPaintEvent>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace quellora::ui {

namespace {

const QColor riderTint = colorFromHex(0xFFE096);
constexpr double liftedScale = 1.05;
// Steps of the breathing between kept pictures, in device pixels of the body's
// radius: the body's edge is sharp, the glow soft and the orbit lines follow
// riders drawn at the exact size.
constexpr double bodySteps = 4;
constexpr double backSteps = 2;
// The breathing spans a few pixels at most; more kept pictures than this
// mean sizes that no longer occur (a resize keeps none).
constexpr std::size_t mostKept = 160;
// Faces of a moving gaze come and go; the ones of a resting gaze through a
// breath are far fewer than this.
constexpr std::size_t mostFaces = 64;
// The halo ring's sizes and half pixels of its bob through a breath are
// fewer than this.
constexpr std::size_t mostHalos = 256;
// The glows kept faded take at most this many bytes; past it the glow is
// faded as it is placed.
constexpr qsizetype mostFadedGlowBytes = 8 * 1024 * 1024;
// The gaze is read in steps this fine: the eyes of the home screen's
// companion, watching, move by a twentieth of a pixel from one to the next,
// and a gaze easing to rest comes to a step it keeps, and so to a kept face.
constexpr double gazeSteps = 256;
// The petals and crest stretched to each length, breadth and place the
// breathing, pulse and sway give them take at most this many bytes (about
// 3.3 MB in five hundred small pictures for the home's companion at 300
// points); past it they are stretched as they are placed.
constexpr qsizetype mostStretchedBytes = 4 * 1024 * 1024;
// The raster engine shares a fill out to its helper threads once it spans
// 96 rows or more.
constexpr int rowsPerBand = 95;

// An image of `pixels`, transparent, at the given pixel ratio.
QImage clearImage(QSize pixels, qreal scale)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}

// Runs `paint` through `place` once for each band of the device's rows that
// is shorter than what the raster engine shares out, clipped to it: a scaled
// picture is then drawn on this thread alone.
template <typename Paint>
void paintInBands(QPainter& painter, const QTransform& place, int deviceRows, qreal scale, Paint paint)
{
    for (int top = 0; top < deviceRows; top += rowsPerBand) {
        painter.save();
        painter.setClipRect(QRectF(-1e6, top / scale, 2e6, rowsPerBand / scale));
        painter.setWorldTransform(place, true);
        paint();
        painter.restore();
    }
}

// The device pixels of `rect` (logical) at `scale`, grown to whole pixels.
QRect devicePixels(const QRectF& rect, qreal scale)
{
    return QRectF(rect.topLeft() * scale, rect.size() * scale).toAlignedRect();
}

// The logical pixels that cover `pixels` (device) at `scale`.
QRect logicalPixels(const QRect& pixels, qreal scale)
{
    return QRectF(QPointF(pixels.topLeft()) / scale, QSizeF(pixels.size()) / scale).toAlignedRect();
}

QRegion logicalPixels(const QRegion& pixels, qreal scale)
{
    if (scale == 1.0)
        return pixels;
    QRegion logical;
    for (const QRect& part : pixels)
        logical += logicalPixels(part, scale);
    return logical;
}

// The largest alpha of `image`'s pixels.
int strongestAlpha(const QImage& image)
{
    int strongest = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            strongest = std::max(strongest, qAlpha(row[x]));
    }
    return strongest;
}

} // namespace

LiveDuzav::LiveDuzav(const Clock& clock, AnimationDriver& animation, Duzav duzav, QWidget* parent)
    : QWidget(parent), m_clock(clock), m_animation(animation), m_duzav(std::move(duzav))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    m_lift = new SpringAnimator({0.4, 0.6}, 1.0, this);
    connect(m_lift, &SpringAnimator::valueChanged, this, qOverload<>(&QWidget::update));
    setAccessibleName(companionAccessibleName(m_duzav.stage, m_duzav.wilted));
}

LiveDuzav::~LiveDuzav() = default;

void LiveDuzav::setDuzav(Duzav duzav)
{
    m_duzav = std::move(duzav);
    setAccessibleName(companionAccessibleName(m_duzav.stage, m_duzav.wilted));
    // On screen, redraw at once, so a companion that just wilted loses its
    // riders before the fast pace stops.
    redraw();
    run();
}

void LiveDuzav::redraw()
{
    // Off screen the next paint, or the show, draws it: a window being built
    // looks and sizes its companion several times before its first frame.
    if (!m_onScreen) {
        m_stale = true;
        return;
    }
    drawSlow();
    drawFast();
}

void LiveDuzav::setLifted(bool lifted)
{
    if (lifted == m_lifted)
        return;
    m_lifted = lifted;
    // From wherever the scale is now, so a reversal mid-way carries on smoothly.
    m_lift->setTarget(lifted ? liftedScale : 1.0);
}

double LiveDuzav::liftScale() const
{
    return m_lift->value();
}

double LiveDuzav::now() const
{
    return companion::referenceSeconds(m_clock.now());
}

LiveDuzav::RestKey LiveDuzav::restKey() const
{
    return RestKey{m_duzav.stage,  m_duzav.wilted, m_duzav.mood,       m_duzav.fills,
                   m_duzav.lively, m_duzav.drowsy, m_duzav.daylight,   m_duzav.silhouette,
                   m_duzav.bare,   size(),         devicePixelRatioF()};
}

void LiveDuzav::forgetRestPictures()
{
    ++m_keptPictures;
    m_back = nullptr;
    m_fadedGlow = nullptr;
    m_fadedGlows.clear();
    m_fadedGlowBytes = 0;
    m_backs.clear();
    m_bodies.clear();
    m_shapes.clear();
    m_stretched.clear();
    m_stretchedBytes = 0;
    m_faces.clear();
    m_halos.clear();
}

void LiveDuzav::keepRestPictures()
{
    const RestKey key = restKey();
    if (m_restKey == key && m_backs.size() + m_bodies.size() + m_shapes.size() <= mostKept)
        return;
    m_restKey = key;
    forgetRestPictures();
    const QRectF canvas(0, 0, width(), height());
    m_restOrbits = duzavOrbitLines(m_duzav, canvas, 0);
    const QRect pixels = devicePixels(canvas, key.scale);
    if (pixels.isEmpty()) {
        m_restGlow = QImage();
        return;
    }
    m_restGlow = clearImage(pixels.size(), key.scale);
    Duzav rest = m_duzav;
    rest.animated = false;
    rest.time.reset();
    rest.gaze = nullptr;
    QPainter painter(&m_restGlow);
    paintDuzavGlow(painter, rest, canvas, 0);
    painter.end();
    // Steps of the flare's strength half as many as the glow's strongest
    // alpha: none of them is more than a level of a channel from the
    // strength it stands for (the home's faint glow in 16 steps).
    m_glowFadeSteps = std::max(1.0, std::ceil(strongestAlpha(m_restGlow) / 2.0));
}

LiveDuzav::Placed LiveDuzav::onlyPainted(const Placed& drawn)
{
    const QRect painted = paintedPixels(drawn.image);
    if (painted.isEmpty())
        return {};
    QImage content = drawn.image.copy(painted);
    content.setDevicePixelRatio(drawn.image.devicePixelRatio());
    return {std::move(content), drawn.topLeft + painted.topLeft()};
}

const LiveDuzav::Back& LiveDuzav::backFor(double breathing)
{
    const qreal scale = devicePixelRatioF();
    const double restRadius = m_duzav.bodyRadius(width(), height());
    const long step = std::lround(restRadius * breathing * scale * backSteps);
    if (const auto kept = m_backs.find(step); kept != m_backs.end())
        return kept->second;
    // The size this step stands for, about the canvas's centre.
    const double factor = static_cast<double>(step) / (restRadius * scale * backSteps);
    const QPointF centre = QRectF(rect()).center();
    QTransform breathe;
    breathe.translate(centre.x(), centre.y());
    breathe.scale(factor, factor);
    breathe.translate(-centre.x(), -centre.y());
    const QRect canvas = devicePixels(QRectF(rect()), scale);

    Back back;
    const QRect glowPixels = devicePixels(breathe.mapRect(QRectF(rect())), scale).intersected(canvas);
    if (!glowPixels.isEmpty() && !m_restGlow.isNull()) {
        back.glow = {clearImage(glowPixels.size(), scale), glowPixels.topLeft()};
        QPainter painter(&back.glow.image);
        // The glow's gradients are soft: the resting picture scaled paints
        // what drawing it afresh would.
        const QPointF origin = QPointF(glowPixels.topLeft()) / scale;
        const QTransform place = breathe * QTransform::fromTranslate(-origin.x(), -origin.y());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        paintInBands(painter, place, glowPixels.height(), scale, [&] { painter.drawImage(QPointF(0, 0), m_restGlow); });
        painter.end();
        // The glow fades out inside its square: only what it paints is kept,
        // faded and placed each frame.
        back.glow = onlyPainted(back.glow);
    }
    QRectF orbitBounds;
    for (const OrbitLine& line : m_restOrbits)
        orbitBounds |= breathe.map(line.outline).boundingRect();
    // A form without orbit lines keeps no picture of them: even a transparent
    // pixel placed at every frame is a fill of its own.
    const QRect orbitPixels =
        m_restOrbits.empty() ? QRect() : devicePixels(orbitBounds, scale).adjusted(-1, -1, 1, 1).intersected(canvas);
    if (!orbitPixels.isEmpty()) {
        back.orbits = {clearImage(orbitPixels.size(), scale), orbitPixels.topLeft()};
        QPainter painter(&back.orbits.image);
        painter.translate(-QPointF(orbitPixels.topLeft()) / scale);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        for (const OrbitLine& line : m_restOrbits)
            painter.fillPath(breathe.map(line.outline), line.colour);
    }
    back.step = step;
    return m_backs.emplace(step, std::move(back)).first->second;
}

const QImage* LiveDuzav::fadedGlow(const Back& back, double opacity)
{
    const QImage& glow = back.glow.image;
    // Placed faded, a picture costs a third more than placed as it is, and
    // the glow is the largest of them: for each size and step of its
    // strength it is faded once, as placing it would fade it, and kept.
    const int fade = static_cast<int>(std::lround(opacity * m_glowFadeSteps));
    const std::pair<long, int> key{back.step, fade};
    if (const auto kept = m_fadedGlows.find(key); kept != m_fadedGlows.end())
        return &kept->second;
    if (glow.isNull() || m_fadedGlowBytes + glow.sizeInBytes() > mostFadedGlowBytes)
        return nullptr;
    QImage faded = clearImage(glow.size(), glow.devicePixelRatio());
    QPainter painter(&faded);
    painter.setOpacity(fade / m_glowFadeSteps);
    drawImageInBands(painter, QPointF(0, 0), glow, QRectF(QPointF(0, 0), glow.deviceIndependentSize()).toAlignedRect());
    painter.end();
    m_fadedGlowBytes += faded.sizeInBytes();
    return &m_fadedGlows.emplace(key, std::move(faded)).first->second;
}

const LiveDuzav::Body& LiveDuzav::bodyFor(const Duzav& moving, double radius, QPointF centre)
{
    const qreal scale = devicePixelRatioF();
    const QPointF at = centre * scale;
    // One picture a size: the hop moves it by whole pixels, half a pixel
    // from the face at most, and only while it hops.
    const long key = std::lround(radius * scale * bodySteps);
    if (const auto kept = m_bodies.find(key); kept != m_bodies.end())
        return kept->second;
    // The seed's tip rises above the body; the rest stays within its radius.
    const QRectF reach(centre.x() - 1.2 * radius, centre.y() - 2 * radius, 2.4 * radius, 3.3 * radius);
    const QRect pixels = devicePixels(reach, scale).intersected(devicePixels(QRectF(rect()), scale));
    Body body{{}, at};
    if (!pixels.isEmpty()) {
        body.picture = {clearImage(pixels.size(), scale), pixels.topLeft()};
        QPainter painter(&body.picture.image);
        painter.translate(-QPointF(pixels.topLeft()) / scale);
        paintDuzavFrontSlice(painter, moving, QRectF(rect()), m_slowTime, FrontSlice::body);
    }
    return m_bodies.emplace(key, std::move(body)).first->second;
}

const LiveDuzav::Body& LiveDuzav::faceFor(const Duzav& moving, const companion::DuzavLook& look, QPointF centre)
{
    const qreal scale = devicePixelRatioF();
    const FaceKey key{std::lround(look.R * scale * bodySteps), static_cast<int>(look.face), look.look.x, look.look.y};
    if (const auto kept = m_faces.find(key); kept != m_faces.end())
        return kept->second;
    if (m_faces.size() >= mostFaces)
        m_faces.clear();
    Body face{{}, centre * scale};
    const QRect pixels =
        devicePixels(QRectF(centre.x() - 1.5 * look.R, centre.y() - 1.5 * look.R, 3 * look.R, 3 * look.R), scale)
            .intersected(devicePixels(QRectF(rect()), scale));
    if (!pixels.isEmpty()) {
        QImage drawn = clearImage(pixels.size(), scale);
        QPainter painter(&drawn);
        painter.translate(-QPointF(pixels.topLeft()) / scale);
        paintDuzavFrontSlice(painter, moving, QRectF(rect()), m_slowTime, FrontSlice::face);
        painter.end();
        // Placed every frame: only what it paints is kept.
        face.picture = onlyPainted({std::move(drawn), pixels.topLeft()});
    }
    return m_faces.emplace(key, std::move(face)).first->second;
}

QRect LiveDuzav::placeOnBody(const Body& kept, QPointF centre)
{
    if (kept.picture.image.isNull())
        return {};
    // By whole pixels from where it was drawn, as the body moves.
    const QPointF shift = centre * devicePixelRatioF() - kept.centre;
    const QPoint place = kept.picture.topLeft
                         + QPoint(static_cast<int>(std::lround(shift.x())), static_cast<int>(std::lround(shift.y())));
    const QRect covered(place, kept.picture.image.size());
    m_pieces.push_back({kept.picture.image, place, std::nullopt, covered});
    return covered;
}

const LiveDuzav::ShapePicture& LiveDuzav::shapeFor(const Duzav& moving, ShapeKey key)
{
    if (const auto kept = m_shapes.find(key); kept != m_shapes.end())
        return kept->second;
    // Only a shape not kept yet is built whole.
    const std::vector<FrontShape> shapes = duzavShapesBehindBody(moving, QRectF(rect()), m_slowTime);
    const FrontShape& shape = shapes.at(key.first);
    const qreal scale = devicePixelRatioF();
    const QRect pixels = devicePixels(shape.path.boundingRect(), scale).adjusted(-2, -2, 2, 2);
    ShapePicture picture{
        {clearImage(pixels.size(), scale), pixels.topLeft()}, shape.anchor, shape.angle, shape.length, shape.radius};
    QPainter painter(&picture.picture.image);
    painter.translate(-QPointF(pixels.topLeft()) / scale);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillPath(shape.path, shape.brush);
    return m_shapes.emplace(key, std::move(picture)).first->second;
}

QRect LiveDuzav::placeShape(ShapeKey key, const ShapePicture& kept, const FrontShape& now)
{
    // From where the shape was drawn to where it is: along its direction by
    // its new length, across it with the body's breathing. Petals pulse by a
    // few percent, so their stretched gradient differs by less than a step.
    // Length, breadth and base are taken to a quarter of a device pixel, as
    // the body's size is.
    const qreal scale = devicePixelRatioF();
    const auto quarters = [scale](double logical) { return std::lround(logical * scale * 4); };
    const long baseX = quarters(now.anchor.x());
    const long baseY = quarters(now.anchor.y());
    const QPoint basePixel(static_cast<int>(std::floor(baseX / 4.0)), static_cast<int>(std::floor(baseY / 4.0)));
    const StretchKey stretch{key, quarters(now.length), quarters(now.radius),
                             static_cast<int>(baseX - basePixel.x() * 4L),
                             static_cast<int>(baseY - basePixel.y() * 4L)};
    const auto logical = [scale](long quarterPixels) { return static_cast<double>(quarterPixels) / 4 / scale; };
    const double along = kept.length > 0 ? logical(stretch.length) / kept.length : 1;
    const double across = kept.radius > 0 ? logical(stretch.radius) / kept.radius : 1;
    const double degrees = qRadiansToDegrees(now.angle);
    QTransform move;
    move.translate(logical(baseX), logical(baseY));
    move.rotate(degrees);
    move.scale(along, across);
    move.rotate(-degrees);
    move.translate(-kept.anchor.x(), -kept.anchor.y());
    if (const Stretched* stretched = stretchedShape(stretch, kept, move, basePixel)) {
        const QPoint place = basePixel + stretched->fromBase;
        const QRect covered(place, stretched->image.size());
        m_pieces.push_back({stretched->image, place, std::nullopt, covered});
        return covered;
    }
    const QRectF drawn(QPointF(kept.picture.topLeft) / scale, QSizeF(kept.picture.image.size()) / scale);
    const QRect rows = devicePixels(move.mapRect(drawn), scale);
    m_pieces.push_back({kept.picture.image, kept.picture.topLeft, move, rows});
    return rows;
}

const LiveDuzav::Stretched* LiveDuzav::stretchedShape(const StretchKey& key, const ShapePicture& kept,
                                                      const QTransform& move, QPoint basePixel)
{
    if (const auto found = m_stretched.find(key); found != m_stretched.end())
        return &found->second;
    const qreal scale = devicePixelRatioF();
    const QRectF drawn(QPointF(kept.picture.topLeft) / scale, QSizeF(kept.picture.image.size()) / scale);
    // Smooth stretching reaches a pixel past the picture.
    const QRect pixels = devicePixels(move.mapRect(drawn), scale).adjusted(-1, -1, 1, 1);
    const qsizetype bytes = static_cast<qsizetype>(pixels.width()) * pixels.height() * 4;
    if (pixels.isEmpty() || kept.picture.image.isNull() || m_stretchedBytes + bytes > mostStretchedBytes)
        return nullptr;
    QImage image = clearImage(pixels.size(), scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF origin = QPointF(pixels.topLeft()) / scale;
    paintInBands(painter, move * QTransform::fromTranslate(-origin.x(), -origin.y()), pixels.height(), scale,
                 [&] { painter.drawImage(QPointF(kept.picture.topLeft) / scale, kept.picture.image); });
    painter.end();
    m_stretchedBytes += image.sizeInBytes();
    return &m_stretched.emplace(key, Stretched{std::move(image), pixels.topLeft() - basePixel}).first->second;
}

void LiveDuzav::paintFront(QPainter& painter, const QRegion& area) const
{
    const qreal scale = devicePixelRatioF();
    for (const FrontPiece& piece : m_pieces) {
        const QPointF origin = QPointF(piece.topLeft) / scale;
        if (!piece.move) {
            drawImageInBands(painter, origin, piece.image, area);
            continue;
        }
        const QRect& rows = piece.covers;
        if (!area.intersects(logicalPixels(rows, scale)))
            continue;
        for (int top = rows.top(); top <= rows.bottom(); top += rowsPerBand) {
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.setClipRect(QRectF(rows.left() / scale, top / scale, rows.width() / scale, rowsPerBand / scale));
            painter.setWorldTransform(*piece.move, true);
            painter.drawImage(origin, piece.image);
            painter.restore();
        }
    }
    // Small solid shapes and a blink's face, drawn as they are.
    if (area.intersects(logicalPixels(m_drawnReach, scale))) {
        const QRectF canvas(rect());
        if (m_frontBlinks)
            paintDuzavFrontSlice(painter, m_frontLook, canvas, m_slowTime, FrontSlice::face);
        paintDuzavFrontSlice(painter, m_frontLook, canvas, m_slowTime, FrontSlice::twinkles);
    }
    const qreal opacity = painter.opacity();
    for (const FrontPiece& letter : m_letters) {
        painter.setOpacity(opacity * letter.opacity);
        drawImageInBands(painter, QPointF(letter.topLeft) / scale, letter.image, area);
    }
    painter.setOpacity(opacity);
}

QRect LiveDuzav::placeHalo(const Duzav& moving, double radius, QPointF centre)
{
    // The ring and its glow only bob and breathe with the body: drawn once
    // for each size the breathing gives it, as the body is (the glow is a
    // blur, the dearest thing to draw), and moved by whole pixels. Scaling
    // one picture at every frame cost more than all the body's pieces.
    const qreal scale = devicePixelRatioF();
    const QPointF middle = haloRingCentre(centre, radius, moving.silhouette ? 0 : m_slowTime);
    // The bob moves it up and down by fractions of a pixel: a picture for
    // each half a pixel of its height, drawn there exactly, is placed within
    // a quarter of a pixel of where the ring is.
    const long halves = std::lround(middle.y() * scale * 2);
    const std::pair<long, long> key{std::lround(radius * scale * bodySteps), halves % 2};
    auto kept = m_halos.find(key);
    if (kept == m_halos.end()) {
        if (m_halos.size() >= mostHalos)
            m_halos.clear();
        const QPointF drawnAt(middle.x(), static_cast<double>(halves) / 2 / scale);
        const QRectF reach(drawnAt.x() - 1.1 * radius, drawnAt.y() - 0.6 * radius, 2.2 * radius, 1.2 * radius);
        const QRect pixels = devicePixels(reach, scale);
        Body halo{{}, drawnAt * scale};
        if (!pixels.isEmpty()) {
            QImage drawn = clearImage(pixels.size(), scale);
            QPainter sprite(&drawn);
            sprite.translate(-QPointF(pixels.topLeft()) / scale + (drawnAt - middle));
            paintDuzavFrontSlice(sprite, moving, QRectF(rect()), m_slowTime, FrontSlice::halo);
            sprite.end();
            // Many are kept: only what it paints.
            halo.picture = onlyPainted({std::move(drawn), pixels.topLeft()});
        }
        kept = m_halos.emplace(key, std::move(halo)).first;
    }
    return placeOnBody(kept->second, middle);
}

void LiveDuzav::placeFront(const Duzav& moving)
{
    const qreal scale = devicePixelRatioF();
    const QRect pixels = devicePixels(QRectF(rect()), scale);
    m_pieces.clear();
    m_letters.clear();
    m_frontArea = QRegion();
    m_drawnReach = QRect();
    if (pixels.isEmpty())
        return;
    QRect drawn;
    const QRectF canvas(rect());
    const auto look = companion::deriveLook(moving, canvas.width(), canvas.height(), m_slowTime);
    const QPointF centre(look.centre.x, look.centre.y);
    const std::vector<FrontShape> shapes = duzavShapesBehindBody(moving, canvas, m_slowTime, ShapeOutlines::without);
    const double restRadius = m_duzav.bodyRadius(canvas.width(), canvas.height());
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        // The crest sways: a picture for each step of its droop, a quarter
        // of a pixel of its tip apart.
        const bool sways = shapes[i].anchor == centre;
        const long droop = sways ? std::lround(look.crestDroop * restRadius * scale * 2.4) : 0;
        drawn |= placeShape({i, droop}, shapeFor(moving, {i, droop}), shapes[i]);
    }
    if (look.R > 0)
        drawn |= placeOnBody(bodyFor(moving, look.R, centre), centre);
    if (look.R > 0 && moving.stage == 2)
        drawn |= placeHalo(moving, look.R, centre);
    // A blink lasts two frames or so: its face is drawn as it is, not kept.
    m_frontBlinks = look.moving && companion::eyeOpenness(m_slowTime) < 1;
    if (look.R > 0 && !moving.silhouette && !m_frontBlinks)
        drawn |= placeOnBody(faceFor(moving, look, centre), centre);
    m_frontLook = moving;
    m_drawnReach = devicePixels(duzavOnBodyReach(moving, canvas, m_slowTime), scale).adjusted(-2, -2, 2, 2);
    // Antialiasing and smooth placing reach a pixel past the shapes.
    drawn |= m_drawnReach;
    m_frontArea = drawn.adjusted(-2, -2, 2, 2).intersected(pixels);
    for (const SleepLetter& letter : duzavSleepLetters(moving, canvas, m_slowTime)) {
        SleepLetterPicture picture = sleepLetterPicture(letter.pixelSize, scale, letter.centre * scale);
        if (picture.image.isNull() || letter.opacity <= 0)
            continue;
        const QRect covered(picture.topLeft, picture.image.size());
        m_frontArea += covered.intersected(pixels);
        m_letters.push_back({std::move(picture.image), picture.topLeft, std::nullopt, covered, letter.opacity});
    }
}

QRegion LiveDuzav::slowLayersArea() const
{
    const qreal scale = devicePixelRatioF();
    QRegion area = logicalPixels(m_frontArea, scale);
    if (m_back) {
        for (const Placed* placed : {&m_back->glow, &m_back->orbits})
            if (!placed->image.isNull())
                area += logicalPixels(QRect(placed->topLeft + m_backShift, placed->image.size()), scale);
    }
    return area.intersected(rect());
}

void LiveDuzav::drawSlow()
{
    prepareSlow();
    update(m_lastSlowArea);
}

void LiveDuzav::prepareSlow()
{
    m_stale = false;
    ++m_slowFrames;
    m_slowTime = now();
    keepRestPictures();
    Duzav moving = m_duzav;
    moving.time = m_slowTime;
    moving.part = Duzav::Part::front;
    const QSizeF canvas(size());
    // Each reading of the gaze is a step of the eyes: it is read once a
    // frame, and only when this frame's look asks for it.
    if (moving.gaze) {
        std::optional<design::Point> gaze;
        Duzav asking = moving;
        asking.gaze = [&gaze, &moving] { return *(gaze = moving.gaze()); };
        companion::deriveLook(asking, canvas.width(), canvas.height(), m_slowTime);
        moving.gaze = nullptr;
        if (gaze) {
            const auto step = [](double value) { return std::round(value * gazeSteps) / gazeSteps; };
            moving.gaze = [seen = design::Point{step(gaze->x), step(gaze->y)}] { return seen; };
        }
    }

    m_back = nullptr;
    m_fadedGlow = nullptr;
    const double restRadius = m_duzav.bodyRadius(canvas.width(), canvas.height());
    if (restRadius > 0) {
        Duzav still = moving;
        still.gaze = nullptr;
        const auto look = companion::deriveLook(still, canvas.width(), canvas.height(), m_slowTime);
        m_back = &backFor(look.R / restRadius);
        // The hop lifts the whole companion; the back moves by whole pixels.
        const double lift = (look.centre.y - canvas.height() / 2) * devicePixelRatioF();
        m_backShift = QPoint(0, static_cast<int>(std::lround(lift)));
        m_glowOpacity = companion::flarePulse(m_slowTime, true);
        m_fadedGlow = fadedGlow(*m_back, m_glowOpacity);
    }
    placeFront(moving);
    // Only where the slow layers showed or show now; lifted, the pictures
    // are scaled about the centre, so all of it. The glow is the largest of
    // them and keeps its size, place and strength over most frames: then
    // only the front's pixels change, and the glow is placed again only
    // under them.
    const QRegion shown = slowLayersArea();
    const QRegion front = logicalPixels(m_frontArea, devicePixelRatioF()) & rect();
    const BackShown back = backShown();
    if (liftScale() != 1.0)
        m_lastSlowArea = QRegion(rect());
    else if (m_lastBack == back)
        m_lastSlowArea = m_frontShown + front;
    else
        m_lastSlowArea = m_slowArea + shown;
    m_slowArea = shown;
    m_frontShown = front;
    m_lastBack = back;
}

LiveDuzav::BackShown LiveDuzav::backShown() const
{
    return {m_keptPictures, m_back, m_backShift, m_fadedGlow, m_glowOpacity, liftScale()};
}

QRegion LiveDuzav::riderArea() const
{
    // Where the riders show, through the lift, with a pixel of antialiasing.
    const double scale = liftScale();
    const QPointF centre = QRectF(rect()).center();
    QRegion area;
    for (const RiderShape& rider : m_riders) {
        const QRectF box = rider.path.boundingRect();
        const QRectF shown((box.topLeft() - centre) * scale + centre, box.size() * scale);
        area += shown.toAlignedRect().adjusted(-2, -2, 2, 2);
    }
    return area;
}

void LiveDuzav::drawFast()
{
    // Only the riders move at this pace: repaint where they were and are.
    ++m_fastFrames;
    const QRegion before = riderArea();
    placeRiders();
    m_lastFastArea = before + riderArea();
    update(m_lastFastArea);
}

void LiveDuzav::placeRiders()
{
    m_riders = m_duzav.movesRiders() ? riderShapes(m_duzav, QSizeF(size()), now()) : std::vector<RiderShape>{};
}

void LiveDuzav::run()
{
    if (!m_onScreen)
        return;
    const double slowPace = 1000.0 / frameIntervalMillis(m_duzav.frameRate);
    if (m_slow.pace() != slowPace)
        m_slow = m_animation.ride(slowPace, [this] { drawSlow(); });
    if (!m_duzav.movesRiders()) {
        m_fast.stop();
        return;
    }
    const double fastPace = 1000.0 / frameIntervalMillis(std::max(60.0, slowPace));
    if (m_fast.pace() != fastPace)
        m_fast = m_animation.ride(fastPace, [this] { drawFast(); });
}

void LiveDuzav::stop()
{
    m_slow.stop();
    m_fast.stop();
}

void LiveDuzav::paintEvent(QPaintEvent* event)
{
    // Rendered off screen after a change: drawn now, with nothing asked of
    // the screen.
    if (m_stale) {
        prepareSlow();
        placeRiders();
    }
    // Only whole pictures are placed here; a fast frame's update covers just
    // the riders' strips.
    QPainter painter(this);
    const double scale = liftScale();
    if (scale != 1.0) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPointF centre = QRectF(rect()).center();
        painter.translate(centre);
        painter.scale(scale, scale);
        painter.translate(-centre);
    }
    // Lifted, the pictures are scaled and placed whole; otherwise only where
    // the paint asks.
    const QRegion area = event->region();
    if (m_back) {
        const qreal pixels = devicePixelRatioF();
        const auto place = [&](const Placed& placed) {
            drawImageInBands(painter, QPointF(placed.topLeft + m_backShift) / pixels, placed.image, area);
        };
        if (m_fadedGlow) {
            place({*m_fadedGlow, m_back->glow.topLeft});
        } else {
            painter.setOpacity(m_glowOpacity);
            place(m_back->glow);
            painter.setOpacity(1);
        }
        place(m_back->orbits);
    }
    if (!m_riders.empty()) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        for (const RiderShape& rider : m_riders)
            painter.fillPath(rider.path, rider.star ? riderTint : withOpacity(riderTint, 0.95));
        painter.restore();
    }
    paintFront(painter, area.intersected(logicalPixels(m_frontArea, devicePixelRatioF())));
}

void LiveDuzav::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    redraw();
}

void LiveDuzav::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_onScreen = true;
    drawSlow();
    drawFast();
    run();
}

void LiveDuzav::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_onScreen = false;
    stop();
    // Hidden, perhaps for the rest of the day: the pictures are drawn again
    // when it shows.
    forgetRestPictures();
    m_pieces.clear();
    m_letters.clear();
    m_frontLook = Duzav();
    m_frontArea = QRegion();
    m_drawnReach = QRect();
    m_slowArea = QRegion();
    m_frontShown = QRegion();
    m_lastBack.reset();
    m_restGlow = QImage();
    m_restKey.reset();
    m_stale = true;
}

} // namespace quellora::ui
