/*
 * Adopts a player widget and keeps it inset on each resize, leaving the painted border visible
 * around it.
 */
#include "ui/ringing/VideoStageFrame.h"

#include "ui/ringing/RingScreenPainting.h"

#include <QPainter>

namespace quellora::ui {

VideoStageFrame::VideoStageFrame(QWidget* player, QWidget* parent) : QWidget(parent), m_player(player)
{
    setAttribute(Qt::WA_TranslucentBackground);
    if (m_player) {
        m_player->setParent(this);
        // Changing a widget's parent hides it, so it must be shown again.
        m_player->show();
    }
}

void VideoStageFrame::resizeEvent(QResizeEvent*)
{
    if (m_player)
        m_player->setGeometry(rect().adjusted(6, 6, -6, -6));
}

void VideoStageFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintVideoStageFrame(painter, QRectF(rect()));
}

} // namespace quellora::ui
