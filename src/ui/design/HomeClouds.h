#pragma once

#include "core/design/CloudDrift.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <future>

class QPainter;

namespace quellora::ui {

// The six soft clouds of the daytime sky. Their blurred sprites are rendered
// once per scale, on a thread of their own, while the window is still being
// built; each frame only places them by their drift, so a frame costs six
// image draws.
class HomeClouds {
public:
    // Lays the clouds out afresh for a view of `size` points drawn at `scale`
    // pixels per point; the drift starts again from the table positions. The
    // sprites are made again only for another scale, and are waited for only
    // when first drawn.
    void rebuild(QSizeF size, qreal scale);
    QSizeF laidOut() const { return m_size; }
    qreal scale() const { return m_scale; }
    bool isBuilt() const { return m_built; }

    // The frame of cloud `index` (0 = back) after `elapsed` seconds of drift.
    QRectF frame(std::size_t index, double elapsed) const;
    // The sprite of cloud `index`, for a view that keeps or checks it.
    const QImage& sprite(std::size_t index) const { return sprites().at(index); }
    // Draws the clouds, offset to `origin`, at the painter's current opacity.
    void paint(QPainter& painter, QPointF origin, double elapsed) const;

    // One blurred sprite: 184 x 92 cloud units at `unit` points per unit,
    // bright at the top with opacity `strength`, faintly blue at its base.
    static QImage picture(double unit, double strength, qreal scale);

private:
    using Sprites = std::array<QImage, design::cloudTable.size()>;
    static Sprites spritesAt(qreal scale);
    const Sprites& sprites() const;

    QSizeF m_size;
    qreal m_scale = 1;
    bool m_built = false;
    // The scale the sprites are made or being made for (0: none yet).
    qreal m_spriteScale = 0;
    mutable std::future<Sprites> m_making;
    mutable Sprites m_sprites;
};

} // namespace quellora::ui
