#include "ui/design/FadedLayer.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quellora::ui {

namespace {

// One frame's layer serves the next when it has the same size: the evolution
// draws a few of them on each of sixty frames a second. A layer drawn inside
// another's `paint` takes an image of its own.
thread_local QImage spareLayer;

QImage layerOf(QSize pixels, qreal ratio)
{
    QImage layer = std::exchange(spareLayer, QImage());
    if (layer.size() != pixels)
        layer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    return layer;
}

} // namespace

void paintFaded(QPainter& painter, const QRectF& bounds, double opacity, const std::function<void(QPainter&)>& paint)
{
    if (opacity <= 0 || bounds.isEmpty())
        return;
    if (opacity >= 1) {
        painter.save();
        paint(painter);
        painter.restore();
        return;
    }
    const qreal ratio = painter.device() ? std::max<qreal>(painter.device()->devicePixelRatioF(), 1) : 1.0;
    const QTransform world = painter.worldTransform();
    QImage layer;
    QPointF at;
    if (world.type() <= QTransform::TxScale) {
        // On whole device pixels, so the figure comes back exactly as drawn.
        const QRectF shown = world.mapRect(bounds);
        const QRect pixels = QRectF(shown.topLeft() * ratio, shown.size() * ratio).toAlignedRect();
        layer = layerOf(pixels.size(), ratio);
        at = QPointF(pixels.topLeft()) / ratio;
        QPainter inner(&layer);
        inner.setRenderHints(painter.renderHints());
        inner.translate(-at);
        inner.setWorldTransform(world, true);
        paint(inner);
    } else {
        const qreal pixelsPerPoint = ratio * std::sqrt(std::abs(world.determinant()));
        const QSize pixels(std::max(1, static_cast<int>(std::ceil(bounds.width() * pixelsPerPoint))),
                           std::max(1, static_cast<int>(std::ceil(bounds.height() * pixelsPerPoint))));
        layer = layerOf(pixels, 1);
        QPainter inner(&layer);
        inner.setRenderHints(painter.renderHints());
        inner.scale(pixels.width() / bounds.width(), pixels.height() / bounds.height());
        inner.translate(-bounds.topLeft());
        paint(inner);
    }
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    if (world.type() <= QTransform::TxScale) {
        painter.resetTransform();
        painter.drawImage(at, layer);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(bounds, layer);
    }
    painter.restore();
    spareLayer = std::move(layer);
}

} // namespace quellora::ui
