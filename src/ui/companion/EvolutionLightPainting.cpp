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

QRectF around(design::Point centre, double reach)
{
    return {centre.x - reach, centre.y - reach, 2 * reach, 2 * reach};
}

// The rays and motes of one frame, worked out once and then added to the
// layer a band of rows at a time: a band stays in the processor's cache from
// being cleared to being laid over the frame, where the whole layer would go
// out to memory and back three times a frame.
class BackLight {
public:
    // For a frame of `size` points drawn at `scale` pixels a point into a
    // picture of `pixels`.
    BackLight(const EvolutionFrame& frame, QSizeF size, qreal scale, QSize pixels)
    {
        const design::Size points{size.width(), size.height()};
        const auto centre = EvolutionFrame::layout(points).centre;
        const auto rays = EvolutionLight::rays(frame.t, centre, points);
        if (!rays.rays.empty()) {
            m_wedges.reserve(rays.rays.size());
            for (const auto& ray : rays.rays) {
                const double from = std::atan2(ray.tip1.y - centre.y, ray.tip1.x - centre.x);
                const double turn = std::remainder(std::atan2(ray.tip2.y - centre.y, ray.tip2.x - centre.x) - from,
                                                   2 * std::numbers::pi);
                m_wedges.push_back(turn >= 0 ? RayWedge{from, from + turn, ray.alpha}
                                             : RayWedge{from + turn, from, ray.alpha});
            }
            m_light = &rayLight(pixels, scale, centre, rays.gradientRadius);
            m_centre = QPointF(centre.x * scale, centre.y * scale);
            m_bounds = QRectF(QPointF(0, 0), size);
        }
        for (const auto& mote : EvolutionLight::motes(frame.t, centre, points)) {
            m_motes.push_back({QPointF(mote.position.x * scale, mote.position.y * scale), 3 * mote.radius * scale,
                               std::clamp(0.45 * mote.alpha, 0.0, 1.0), mote.radius / 2 * scale,
                               std::clamp(mote.alpha, 0.0, 1.0), lightColour(mote.white)});
            if (m_wedges.empty())
                m_bounds |= around(mote.position, 3 * mote.radius);
        }
    }

    // Where the light falls, in points; empty when nowhere.
    QRectF bounds() const { return m_bounds; }

    // Adds the rays, then the motes, to `layer`, which holds the picture's
    // rows from `top` on.
    void addTo(QImage& layer, int top) const
    {
        if (m_light)
            addRayWedges(layer, top, *m_light, m_centre, m_wedges);
        for (const auto& mote : m_motes)
            addGlowDot(layer, top, mote.at, mote.glowRadius, mote.glowOpacity, mote.coreRadius, mote.coreOpacity,
                       mote.colour);
    }

private:
    struct Mote {
        QPointF at;
        double glowRadius = 0;
        double glowOpacity = 0;
        double coreRadius = 0;
        double coreOpacity = 0;
        QColor colour;
    };

    std::vector<RayWedge> m_wedges;
    const QImage* m_light = nullptr;
    QPointF m_centre;
    std::vector<Mote> m_motes;
    QRectF m_bounds;
};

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

// Where the front layer draws anything at t, in points; empty when nowhere.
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
    BackLight(frame, QSizeF(pixels) / scale, scale, pixels).addTo(layer, 0);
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

// The pixels of a layer that `bounds` (in points) covers; antialiased edges
// reach a pixel past the shapes.
QRect layerArea(QRectF bounds, qreal scale, QSize pixels)
{
    if (bounds.isEmpty())
        return {};
    return QRectF(bounds.topLeft() * scale, bounds.size() * scale).toAlignedRect().adjusted(-2, -2, 2, 2)
           & QRect(QPoint(0, 0), pixels);
}

void clear(QImage& layer, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(layer.scanLine(y)) + area.left(), area.width(), QRgb(0));
}

// Paints a layer into the part of its scratch image that `bounds` covers,
// then lays that part over the frame.
template <typename Paint>
void paintLayer(QPainter& painter, int slot, QSizeF size, QRectF bounds, Paint paint)
{
    const qreal scale = pixelScale(painter);
    const QSize pixels = layerPixels(size, scale);
    const QRect area = layerArea(bounds, scale, pixels);
    if (area.isEmpty())
        return;
    QImage& layer = scratchLayer(slot, pixels);
    clear(layer, area);
    paint(layer, area, scale);
    const QRectF target(QPointF(area.topLeft()) / scale, QSizeF(area.size()) / scale);
    painter.drawImage(target, layer, area);
}

// Rows of the back light laid over the frame at once: few enough for the
// band to stay in the cache, and for Qt to blend them on this thread.
constexpr int backLightBandRows = 32;

} // namespace

void releaseEvolutionLightScratch()
{
    lightScratch = LightLayersScratch{};
}

void paintEvolutionBackLight(QPainter& painter, const EvolutionFrame& frame, QSizeF size)
{
    const qreal scale = pixelScale(painter);
    const QSize pixels = layerPixels(size, scale);
    const BackLight light(frame, size, scale, pixels);
    const QRect area = layerArea(light.bounds(), scale, pixels);
    if (area.isEmpty())
        return;
    QImage& scratch = scratchLayer(0, QSize(pixels.width(), backLightBandRows));
    for (int top = area.top(); top <= area.bottom(); top += backLightBandRows) {
        const int rows = std::min(backLightBandRows, area.bottom() + 1 - top);
        QImage band(scratch.bits(), scratch.width(), rows, scratch.bytesPerLine(), scratch.format());
        const QRect inBand(area.left(), 0, area.width(), rows);
        clear(band, inBand);
        light.addTo(band, top);
        painter.drawImage(QRectF(QPointF(area.left(), top) / scale, QSizeF(inBand.size()) / scale), band, inBand);
    }
}

void paintEvolutionFrontLight(QPainter& painter, const EvolutionFrame& frame, QSizeF size)
{
    paintLayer(painter, 1, size, frontLightBounds(frame, size), [&](QImage& layer, const QRect& area, qreal scale) {
        paintFrontLightInto(layer, area, frame, size, scale);
    });
}

} // namespace quellora::ui
