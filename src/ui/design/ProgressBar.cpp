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
    // The gradient belongs to the fill, not the track: every fill, however
    // short, runs from gold to coral.
    painter.fillPath(capsule(fill), DOV::sunriseBar.in(fill));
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
