#pragma once

#include <QImage>
#include <QRectF>

class QPainter;

namespace quellora::ui {

// The soft shadow under a mission card, blurred once per card size: the
// missions repaint often, the card's shape seldom changes. `scale` shrinks
// the blur and the drop with a card drawn below its design size.
class CardShadow {
public:
    void paint(QPainter& painter, const QRectF& card, qreal radius, qreal scale = 1);

private:
    QImage m_image;
    QSizeF m_card;
    qreal m_scale = 0;
};

} // namespace quellora::ui
