#include "ui/design/HomeClouds.h"

#include "ui/design/Blur.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quellora::ui {

QImage HomeClouds::picture(double unit, double strength, qreal scale)
{
    const int width = static_cast<int>(std::ceil(design::cloudSpriteWidth * unit * scale));
    const int height = static_cast<int>(std::ceil(design::cloudSpriteHeight * unit * scale));
    if (width <= 0 || height <= 0)
        return {};
    QImage sprite(width, height, QImage::Format_ARGB32_Premultiplied);
    if (sprite.isNull())
        return {};
    sprite.fill(Qt::transparent);
    {
        QPainter painter(&sprite);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(unit * scale, unit * scale);
        painter.translate(design::cloudReference.x, design::cloudReference.y);

        QPainterPath shape;
        shape.setFillRule(Qt::WindingFill);
        for (const auto& puff : design::cloudPuffs)
            shape.addEllipse(QRectF(puff.x, puff.y, puff.diameter, puff.diameter));
        const auto& base = design::cloudBase;
        shape.addRoundedRect(QRectF(base.x, base.y, base.width, base.height), design::cloudBaseRadius,
                             design::cloudBaseRadius);

        QLinearGradient shade(0, -50, 0, 30);
        QColor top = Qt::white;
        top.setAlphaF(static_cast<float>(strength));
        QColor bottom = QColor::fromRgbF(0.914f, 0.953f, 0.992f);
        bottom.setAlphaF(static_cast<float>(0.95 * strength));
        shade.setColorAt(0, top);
        shade.setColorAt(1, bottom);
        painter.fillPath(shape, shade);
    }
    QImage soft = blurred(sprite, unit * 1.5 * scale);
    soft.setDevicePixelRatio(scale);
    return soft;
}

HomeClouds::Sprites HomeClouds::spritesAt(qreal scale)
{
    Sprites sprites;
    for (std::size_t i = 0; i < design::cloudTable.size(); ++i) {
        const auto& row = design::cloudTable[i];
        sprites[i] = picture(row.unit, row.strength, scale);
    }
    return sprites;
}

void HomeClouds::rebuild(QSizeF size, qreal scale)
{
    m_size = size;
    m_scale = scale;
    m_built = size.width() > 0;
    // The sprites depend on the scale alone: a window that settles into its
    // size at start, or is resized, keeps them instead of blurring all six
    // again before its next frame.
    if (!m_built || scale == m_spriteScale)
        return;
    // Each sprite is a picture of its own, painted and blurred with nothing
    // shared, so another thread makes them while the window is built and
    // shown; a sprite of another scale still being made is waited for first.
    m_spriteScale = scale;
    m_making = std::async(std::launch::async, [scale] { return spritesAt(scale); });
}

const HomeClouds::Sprites& HomeClouds::sprites() const
{
    if (m_making.valid())
        m_sprites = m_making.get();
    return m_sprites;
}

QRectF HomeClouds::frame(std::size_t index, double elapsed) const
{
    const auto r = design::cloudFrame(design::cloudTable[index], {m_size.width(), m_size.height()}, elapsed);
    return {r.x, r.y, r.width, r.height};
}

void HomeClouds::paint(QPainter& painter, QPointF origin, double elapsed) const
{
    if (!m_built)
        return;
    painter.save();
    // A painter that scales (a thumbnail of the sky) still samples smoothly.
    if (painter.transform().type() > QTransform::TxTranslate)
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Each sprite is placed on whole device pixels at its own size: the
    // clouds are stepped a pixel at a time anyway, and an untransformed
    // picture is blended directly, where a scaled or smoothed one is filled
    // span by span (and handed out to helper threads) every time anything
    // in front of the sky repaints.
    const Sprites& shown = sprites();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i].isNull())
            continue; // a sprite that could not be made is simply not seen
        const QPointF at = frame(i, elapsed).topLeft() + origin;
        painter.drawImage(QPointF(std::round(at.x() * m_scale) / m_scale, std::round(at.y() * m_scale) / m_scale),
                          shown[i]);
    }
    painter.restore();
}

} // namespace quellora::ui
