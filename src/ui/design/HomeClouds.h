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
// once per size and scale; each frame only places them by their drift, so a
// frame costs six image draws.
class HomeClouds {
public:
    // Starts making the sprites for `scale` on a thread of their own, so that
    // the first layout at that scale finds them made instead of blurring them
    // while the window waits for its first frame.
    void prepare(qreal scale);
    // Lays the clouds out afresh for a view of `size` points drawn at `scale`
    // pixels per point; the drift starts again from the table positions. The
    // sprites are made again only for another scale.
    void rebuild(QSizeF size, qreal scale);
    QSizeF laidOut() const { return m_size; }
    qreal scale() const { return m_scale; }
    bool isBuilt() const { return m_built; }

    // The frame of cloud `index` (0 = back) after `elapsed` seconds of drift.
    QRectF frame(std::size_t index, double elapsed) const;
    // The sprite of cloud `index`, for a view that keeps or checks it.
    const QImage& sprite(std::size_t index) const { return m_sprites.at(index); }
    // Draws the clouds, offset to `origin`, at the painter's current opacity.
    void paint(QPainter& painter, QPointF origin, double elapsed) const;

    // One blurred sprite: 184 x 92 cloud units at `unit` points per unit,
    // bright at the top with opacity `strength`, faintly blue at its base.
    static QImage picture(double unit, double strength, qreal scale);

private:
    using Sprites = std::array<QImage, design::cloudTable.size()>;
    static Sprites spritesAt(qreal scale);

    QSizeF m_size;
    qreal m_scale = 1;
    bool m_built = false;
    bool m_spritesMade = false;
    Sprites m_sprites;
    std::future<Sprites> m_preparing;
    qreal m_preparingScale = 0;
};

} // namespace quellora::ui
