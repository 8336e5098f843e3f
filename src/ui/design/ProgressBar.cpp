#include "ui/design/ProgressBar.h"

#include "core/design/ProgressFill.h"
#include "ui/design/ContinuousRect.h"
#include "ui/design/Dov.h"

#include <QPainter>

namespace quellora::ui {

void paintProgressBar(QPainter& painter, const QRectF& rect, qreal value)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(capsule(rect), DOV::C::glass3);
    const QRectF fill(rect.left(), rect.top(), design::progressFillWidth(rect.width(), value), rect.height());
    // The gradient spans the whole track, so a half-full bar ends mid-way
    // between gold and coral.
    painter.fillPath(capsule(fill), DOV::sunriseBar.in(rect.united(fill)));
    painter.restore();
}

ProgressBar::ProgressBar(qreal value, QWidget* parent) : QWidget(parent), m_value(value)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
}

void ProgressBar::setValue(qreal value)
{
    m_value = value;
    update();
}

void ProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintProgressBar(painter, rect(), m_value);
}

} // namespace quellora::ui
