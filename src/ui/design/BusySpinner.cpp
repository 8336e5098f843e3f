/*
 * Paints a wheel of spokes that fade behind its head and, in a widget, turns it by repainting one
 * step further on each timer tick. The show and hide events start and stop that timer, so a hidden
 * spinner asks for no repaints and goes on later from the step it had reached.
 */
#include "ui/design/BusySpinner.h"

#include <QPainter>

#include <algorithm>

namespace quellora::ui {

void paintBusyWheel(QPainter& painter, const QRectF& rect, const QColor& colour, int step)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.center());
    const qreal radius = std::min(rect.width(), rect.height()) / 2.0;
    QPen pen;
    pen.setCapStyle(Qt::RoundCap);
    pen.setWidthF(std::max(1.2, radius * 0.22));
    for (int spoke = 0; spoke < busyWheelSpokes; ++spoke) {
        // The spoke at the head is the darkest; the ones behind it fade.
        const int behind = ((step - spoke) % busyWheelSpokes + busyWheelSpokes) % busyWheelSpokes;
        QColor faded = colour;
        // Opacity falls evenly from the full colour at the head to a quarter of it at the last
        // spoke: with 8 spokes that one is 7 behind, and 1 - 0.75 * 7 / 7 = 0.25.
        faded.setAlphaF(colour.alphaF() * (1.0 - 0.75 * behind / (busyWheelSpokes - 1.0)));
        pen.setColor(faded);
        painter.setPen(pen);
        painter.save();
        painter.rotate(360.0 * spoke / busyWheelSpokes);
        painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.85));
        painter.restore();
    }
    painter.restore();
}

BusySpinner::BusySpinner(int side, const QColor& colour, QWidget* parent)
    : QWidget(parent), m_side(side), m_colour(colour)
{
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_turn.setInterval(busyWheelStepMs);
    connect(&m_turn, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % busyWheelSpokes;
        update();
    });
}

void BusySpinner::showEvent(QShowEvent*)
{
    m_turn.start();
}

void BusySpinner::hideEvent(QHideEvent*)
{
    m_turn.stop();
}

void BusySpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBusyWheel(painter, QRectF(rect()), m_colour, m_step);
}

} // namespace quellora::ui
