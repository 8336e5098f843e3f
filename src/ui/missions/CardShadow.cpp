/*
 * Paints a card's soft shadow from a cached image, so that the blur is not worked out at each
 * repaint. The image is rebuilt when the card's size, the scale or the device pixel ratio changes;
 * a card that only moves reuses it.
 */
#include "ui/missions/CardShadow.h"

#include "ui/design/Blur.h"
#include "ui/design/ContinuousRect.h"
#include "ui/design/Dov.h"

#include <QPainter>

namespace quellora::ui {

void CardShadow::paint(QPainter& painter, const QRectF& card, qreal radius, qreal scale)
{
    const qreal blur = 40 * scale;
    const QPointF offset(0, 18 * scale);
    // Room for the blur to fade out: at scale 1 that is 62 on each side, moved down by 18.
    const qreal reach = blur * 1.5 + 2;
    const QRectF area = card.adjusted(-reach, -reach, reach, reach).translated(offset);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    if (m_image.isNull() || m_card != card.size() || m_scale != scale || m_image.devicePixelRatio() != ratio) {
        m_image = QImage((area.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        m_image.setDevicePixelRatio(ratio);
        m_image.fill(Qt::transparent);
        QPainter shadow(&m_image);
        shadow.setRenderHint(QPainter::Antialiasing);
        shadow.translate(-area.topLeft());
        paintShadow(shadow, continuousRoundedRect(card, radius * scale), withOpacity(Qt::black, 0.5), blur, offset);
        m_card = card.size();
        m_scale = scale;
    }
    painter.drawImage(area.topLeft(), m_image);
}

} // namespace quellora::ui
