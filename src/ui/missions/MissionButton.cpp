/*
 * Leaves the look to the stored callback and limits presses on a round button to its inscribed
 * circle.
 */
#include "ui/missions/MissionButton.h"

#include <QPainter>

namespace quellora::ui {

MissionButton::MissionButton(QSize size, Painter painter, QWidget* parent)
    : QAbstractButton(parent), m_size(size), m_painter(std::move(painter))
{
    setFixedSize(size);
    setAutoRepeat(false);
}

void MissionButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (m_painter)
        m_painter(painter, QRectF(rect()), isDown());
}

bool MissionButton::hitButton(const QPoint& pos) const
{
    if (!m_round)
        return rect().contains(pos);
    const QPointF d = QPointF(pos) - QRectF(rect()).center();
    // A 60 by 40 button with inset 5 gets radius 20 - 5 = 15, and a press exactly 15 points from
    // the centre still counts.
    const qreal r = std::min(width(), height()) / 2.0 - m_inset;
    return d.x() * d.x() + d.y() * d.y() <= r * r;
}

} // namespace quellora::ui
