/*
 * Paints the share of a hold still to run as a bright capsule over a dark one. The widget stores
 * no progress, only the end time and the window's length: every 100 ms its timer asks for a
 * repaint, which works the fraction out afresh from the clock and passes it to paintQuietBar().
 */
#include "ui/ringing/QuietBar.h"

#include "core/ringing/QuietBarFraction.h"
#include "ui/design/ContinuousRect.h"
#include "ui/design/Dov.h"

#include <QPainter>

namespace quellora::ui {

void paintQuietBar(QPainter& painter, double fraction, const QRectF& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Centred whatever the height of `rect`: from 0 to 20 the track runs from 8 to 12.
    const QRectF track(rect.left(), rect.center().y() - 2, rect.width(), 4);
    painter.setBrush(QColor(0, 0, 0, 82)); // black at 0.32
    painter.drawPath(capsule(track));
    const QRectF fill(track.left(), track.top(), track.width() * fraction, track.height());
    // At zero only the track is left.
    if (fill.width() > 0) {
        if (ringing::quietBarIsCoral(fraction))
            painter.setBrush(DOV::C::coral);
        else
            painter.setBrush(DOV::goldCoral.in(fill));
        painter.drawPath(capsule(fill));
    }
    painter.restore();
}

QuietBar::QuietBar(TimePoint until, double windowSeconds, const Clock& clock, QWidget* parent)
    : QWidget(parent), m_until(until), m_window(windowSeconds), m_clock(clock)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(QString::fromStdString(ringing::quietBarAccessibleText(windowSeconds)));
    m_refresh.setInterval(100);
    connect(&m_refresh, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    m_refresh.start();
}

void QuietBar::setUntil(TimePoint until)
{
    m_until = until;
    update();
}

double QuietBar::fraction() const
{
    return ringing::quietBarFraction(m_until, m_clock.now(), m_window);
}

void QuietBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintQuietBar(painter, fraction(), rect());
}

} // namespace quellora::ui
