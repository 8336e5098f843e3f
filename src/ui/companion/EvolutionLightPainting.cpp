#include "ui/companion/EvolutionLightPainting.h"

#include "core/companion/EvolutionLight.h"
#include "ui/design/Dov.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace quellora::ui {

namespace {

QPointF toQt(design::Point point)
{
    return {point.x, point.y};
}

QColor withOpacity(QColor colour, double opacity)
{
    colour.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
    return colour;
}

const QColor rayCore = colorFromHex(0xFFE7A8);
const QColor shockColour = colorFromHex(0xFFF1C9);

QColor lightColour(bool white)
{
    return white ? QColor(Qt::white) : DOV::C::dawnSun;
}

void strokeRing(QPainter& painter, QPointF centre, const EvolutionLight::Ring& ring, const QColor& colour)
{
    QPen pen(withOpacity(colour, ring.opacity), ring.lineWidth);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, ring.radius, ring.radius);
}

void paintRays(QPainter& painter, const EvolutionFrame& frame, design::Point centre, design::Size size)
{
    const auto light = EvolutionLight::rays(frame.t, centre, size);
    painter.setPen(Qt::NoPen);
    for (const auto& ray : light.rays) {
        QRadialGradient gradient(toQt(centre), light.gradientRadius);
        gradient.setColorAt(0, withOpacity(rayCore, ray.alpha));
        gradient.setColorAt(0.5, withOpacity(DOV::C::orange, 0.35 * ray.alpha));
        gradient.setColorAt(1, Qt::transparent);
        QPainterPath wedge(toQt(centre));
        wedge.lineTo(toQt(ray.tip1));
        wedge.lineTo(toQt(ray.tip2));
        wedge.closeSubpath();
        painter.fillPath(wedge, gradient);
    }
}

void paintMotes(QPainter& painter, const EvolutionFrame& frame, design::Point centre, design::Size size)
{
    painter.setPen(Qt::NoPen);
    for (const auto& mote : EvolutionLight::motes(frame.t, centre, size)) {
        const QColor colour = lightColour(mote.white);
        const QPointF at = toQt(mote.position);
        const double glow = 3 * mote.radius;
        QRadialGradient gradient(at, glow);
        gradient.setColorAt(0, withOpacity(colour, 0.45 * mote.alpha));
        gradient.setColorAt(1, Qt::transparent);
        painter.setBrush(gradient);
        painter.drawEllipse(at, glow, glow);
        painter.setBrush(withOpacity(colour, mote.alpha));
        painter.drawEllipse(at, mote.radius / 2, mote.radius / 2);
    }
}

void paintRipplesRingAndSparks(QPainter& painter, const EvolutionFrame& frame, design::Size size)
{
    const auto place = EvolutionFrame::layout(size);
    const QPointF centre = toQt(place.centre);
    for (const auto& ripple : EvolutionLight::ripples(frame.t, place.body))
        strokeRing(painter, centre, ripple, Qt::white);
    if (const auto ring = EvolutionLight::shockRing(frame.t, size))
        strokeRing(painter, centre, *ring, shockColour);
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

template <typename Paint>
QImage lightLayer(QSize pixels, qreal scale, Paint paint)
{
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter painter(&layer);
    painter.scale(scale, scale);
    paint(painter, QSizeF(pixels) / scale);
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
    return lightLayer(pixels, scale, [&frame](QPainter& painter, QSizeF size) {
        additive(painter);
        const auto place = EvolutionFrame::layout(toSize(size));
        paintRays(painter, frame, place.centre, toSize(size));
        paintMotes(painter, frame, place.centre, toSize(size));
    });
}

QImage evolutionFrontLightLayer(const EvolutionFrame& frame, QSize pixels, qreal scale)
{
    return lightLayer(pixels, scale, [&frame](QPainter& painter, QSizeF size) {
        additive(painter);
        paintRipplesRingAndSparks(painter, frame, toSize(size));
    });
}

namespace {

void drawLayer(QPainter& painter, const QImage& layer, QSizeF size)
{
    painter.drawImage(QRectF(QPointF(0, 0), size), layer);
}

qreal pixelScale(const QPainter& painter)
{
    const qreal device = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    return device * std::sqrt(std::abs(painter.transform().determinant()));
}

QSize layerPixels(QSizeF size, qreal scale)
{
    return {std::max(1, qRound(size.width() * scale)), std::max(1, qRound(size.height() * scale))};
}

} // namespace

void paintEvolutionBackLight(QPainter& painter, const EvolutionFrame& frame, QSizeF size)
{
    const qreal scale = pixelScale(painter);
    drawLayer(painter, evolutionBackLightLayer(frame, layerPixels(size, scale), scale), size);
}

void paintEvolutionFrontLight(QPainter& painter, const EvolutionFrame& frame, QSizeF size)
{
    const qreal scale = pixelScale(painter);
    drawLayer(painter, evolutionFrontLightLayer(frame, layerPixels(size, scale), scale), size);
}

} // namespace quellora::ui
