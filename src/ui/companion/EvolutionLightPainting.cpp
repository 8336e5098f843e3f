#include "ui/companion/EvolutionLightPainting.h"

#include "core/companion/EvolutionLight.h"
#include "ui/companion/EvolutionLightStamps.h"
#include "ui/companion/EvolutionRayWedges.h"
#include "ui/design/Dov.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace quellora::ui {

namespace {


const QColor rayCore = colorFromHex(0xFFE7A8);
const QColor shockColour = colorFromHex(0xFFF1C9);

QColor lightColour(bool white)
{
    return white ? QColor(Qt::white) : DOV::C::dawnSun;
}

// The rays' light before each ray's own strength: one radial gradient over
// the whole frame, the same at every moment, so it is made once (per thread
// and size) and each ray shows its wedge of it at the ray's opacity.
struct RayLight {
    QSize pixels;
    qreal scale = 0;
    double x = 0, y = 0, radius = 0;
    QImage image;
};

// What the light keeps from one frame to the next on the same thread.
struct LightLayersScratch {
    RayLight rayLight;
    std::array<QImage, 2> layers;
};
thread_local LightLayersScratch lightScratch;

const QImage& rayLight(QSize pixels, qreal scale, design::Point centre, double radius)
{
    RayLight& cached = lightScratch.rayLight;
    if (cached.pixels != pixels || cached.scale != scale || cached.x != centre.x || cached.y != centre.y
        || cached.radius != radius) {
        cached =
            RayLight{pixels, scale, centre.x, centre.y, radius, QImage(pixels, QImage::Format_ARGB32_Premultiplied)};
        cached.image.fill(Qt::transparent);
        QPainter painter(&cached.image);
        painter.scale(scale, scale);
        QRadialGradient gradient(toQt(centre), radius);
        gradient.setColorAt(0, rayCore);
        gradient.setColorAt(0.5, withOpacity(DOV::C::orange, 0.35));
        gradient.setColorAt(1, Qt::transparent);
        painter.fillRect(QRectF(QPointF(0, 0), QSizeF(pixels) / scale), gradient);
    }
    return cached.image;
}

// Adds the rays to `layer` (`scale` pixels a point) straight into its pixels.
void addRays(QImage& layer, const EvolutionFrame& frame, design::Point centre, design::Size size, qreal scale)
{
    const auto light = EvolutionLight::rays(frame.t, centre, size);
    if (light.rays.empty())
        return;
    std::vector<RayWedge> wedges;
    wedges.reserve(light.rays.size());
    for (const auto& ray : light.rays) {
        const double from = std::atan2(ray.tip1.y - centre.y, ray.tip1.x - centre.x);
        const double turn =
            std::remainder(std::atan2(ray.tip2.y - centre.y, ray.tip2.x - centre.x) - from, 2 * std::numbers::pi);
        wedges.push_back(turn >= 0 ? RayWedge{from, from + turn, ray.alpha} : RayWedge{from + turn, from, ray.alpha});
    }
    addRayWedges(layer, rayLight(layer.size(), scale, centre, light.gradientRadius),
                 QPointF(centre.x * scale, centre.y * scale), wedges);
}

void addMotes(QImage& layer, const EvolutionFrame& frame, design::Point centre, design::Size size, qreal scale)
{
    for (const auto& mote : EvolutionLight::motes(frame.t, centre, size)) {
        const QPointF at(mote.position.x * scale, mote.position.y * scale);
        addGlowDot(layer, at, 3 * mote.radius * scale, std::clamp(0.45 * mote.alpha, 0.0, 1.0), mote.radius / 2 * scale,
                   std::clamp(mote.alpha, 0.0, 1.0), lightColour(mote.white));
    }
}

void addRings(QImage& layer, const EvolutionFrame& frame, design::Size size, qreal scale)
{
    const auto place = EvolutionFrame::layout(size);
    const QPointF centre(place.centre.x * scale, place.centre.y * scale);
    auto add = [&](const EvolutionLight::Ring& ring, const QColor& colour) {
        addRing(layer, centre, ring.radius * scale, ring.lineWidth * scale, colour, std::clamp(ring.opacity, 0.0, 1.0));
    };
    for (const auto& ripple : EvolutionLight::ripples(frame.t, place.body))
        add(ripple, Qt::white);
    if (const auto ring = EvolutionLight::shockRing(frame.t, size))
        add(*ring, shockColour);
}

void paintSparks(QPainter& painter, const EvolutionFrame& frame, design::Size size)
{
    const auto place = EvolutionFrame::layout(size);
    painter.setPen(Qt::NoPen);
    for (const auto& spark : EvolutionLight::sparks(frame.t, place.centre, place.body))
        painter.fillPath(evolutionStar(toQt(spark.position), spark.radius, spark.spin),
                         withOpacity(lightColour(spark.white), spark.opacity));
}

design::Size toSize(QSizeF size)
{
    return {size.width(), size.height()};
}

// Light adds to light already in the layer, never covers it.
void additive(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
}

// The rays, then the motes, added straight into the layer's pixels.
void paintBackLightInto(QImage& layer, const EvolutionFrame& frame, QSizeF size, qreal scale)
{
    const auto place = EvolutionFrame::layout(toSize(size));
    addRays(layer, frame, place.centre, toSize(size), scale);
    addMotes(layer, frame, place.centre, toSize(size), scale);
}

// The ripples and the shock ring into the pixels, then the sparks.
void paintFrontLightInto(QImage& layer, const QRect& area, const EvolutionFrame& frame, QSizeF size, qreal scale)
{
    addRings(layer, frame, toSize(size), scale);
    QPainter painter(&layer);
    painter.setClipRect(area);
    painter.scale(scale, scale);
    additive(painter);
    paintSparks(painter, frame, toSize(size));
}

QRectF around(design::Point centre, double reach)
{
    return {centre.x - reach, centre.y - reach, 2 * reach, 2 * reach};
}

// Where each layer draws anything at t, in points; empty when nowhere.
QRectF backLightBounds(const EvolutionFrame& frame, QSizeF size)
{
    const auto place = EvolutionFrame::layout(toSize(size));
    if (!EvolutionLight::rays(frame.t, place.centre, toSize(size)).rays.empty())
        return {QPointF(0, 0), size};
    QRectF bounds;
    for (const auto& mote : EvolutionLight::motes(frame.t, place.centre, toSize(size)))
        bounds |= around(mote.position, 3 * mote.radius);
    return bounds;
}

QRectF frontLightBounds(const EvolutionFrame& frame, QSizeF size)
{
    const auto place = EvolutionFrame::layout(toSize(size));
    QRectF bounds;
    for (const auto& ripple : EvolutionLight::ripples(frame.t, place.body))
        bounds |= around(place.centre, ripple.radius + ripple.lineWidth);
    if (const auto ring = EvolutionLight::shockRing(frame.t, toSize(size)))
        bounds |= around(place.centre, ring->radius + ring->lineWidth);
    for (const auto& spark : EvolutionLight::sparks(frame.t, place.centre, place.body))
        bounds |= around(spark.position, spark.radius);
    return bounds;
}

QImage freshLayer(QSize pixels)
{
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    return layer;
}

} // namespace

QPainterPath evolutionStar(QPointF centre, qreal radius, qreal spin)
{
    const auto vertices = EvolutionLight::starVertices({centre.x(), centre.y()}, radius, spin);
    QPainterPath star(toQt(vertices[0]));
    for (std::size_t k = 1; k < vertices.size(); ++k)
        star.lineTo(toQt(vertices[k]));
    star.closeSubpath();
    return star;
}

QImage evolutionBackLightLayer(const EvolutionFrame& frame, QSize pixels, qreal scale)
{
    QImage layer = freshLayer(pixels);
    paintBackLightInto(layer, frame, QSizeF(pixels) / scale, scale);
    return layer;
}

QImage evolutionFrontLightLayer(const EvolutionFrame& frame, QSize pixels, qreal scale)
{
    QImage layer = freshLayer(pixels);
    paintFrontLightInto(layer, layer.rect(), frame, QSizeF(pixels) / scale, scale);
    return layer;
}

namespace {

qreal pixelScale(const QPainter& painter)
{
    const qreal device = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    return device * std::sqrt(std::abs(painter.transform().determinant()));
}

QSize layerPixels(QSizeF size, qreal scale)
{
    return {std::max(1, qRound(size.width() * scale)), std::max(1, qRound(size.height() * scale))};
}

// A layer's image, kept from frame to frame on each thread: a full-screen
// image made afresh at every frame costs more than what is drawn into it.
QImage& scratchLayer(int slot, QSize pixels)
{
    QImage& layer = lightScratch.layers[static_cast<std::size_t>(slot)];
    if (layer.size() != pixels)
        layer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    return layer;
}

// Paints a layer into the part of its scratch image that `bounds` covers,
// then lays that part over the frame.
template <typename Paint>
void paintLayer(QPainter& painter, int slot, QSizeF size, QRectF bounds, Paint paint)
{
    if (bounds.isEmpty())
        return;
    const qreal scale = pixelScale(painter);
    const QSize pixels = layerPixels(size, scale);
    QImage& layer = scratchLayer(slot, pixels);
    // Antialiased edges reach a pixel past the shapes.
    const QRect area =
        QRectF(bounds.topLeft() * scale, bounds.size() * scale).toAlignedRect().adjusted(-2, -2, 2, 2) & layer.rect();
    if (area.isEmpty())
        return;
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(layer.scanLine(y)) + area.left(), area.width(), QRgb(0));
    paint(layer, area, scale);
    const QRectF target(QPointF(area.topLeft()) / scale, QSizeF(area.size()) / scale);
    painter.drawImage(target, layer, area);
}

} // namespace

void releaseEvolutionLightScratch()
{
    lightScratch = LightLayersScratch{};
}

void paintEvolutionBackLight(QPainter& painter, const EvolutionFrame& frame, QSizeF size)
{
    paintLayer(painter, 0, size, backLightBounds(frame, size),
               [&](QImage& layer, const QRect&, qreal scale) { paintBackLightInto(layer, frame, size, scale); });
}

void paintEvolutionFrontLight(QPainter& painter, const EvolutionFrame& frame, QSizeF size)
{
    paintLayer(painter, 1, size, frontLightBounds(frame, size), [&](QImage& layer, const QRect& area, qreal scale) {
        paintFrontLightInto(layer, area, frame, size, scale);
    });
}

} // namespace quellora::ui
