/*
 * Draws a switch from a knob position and runs it as a checkable button. The checked state changes
 * at once, and its toggled signal sends the animator after it; each new animator value repaints
 * the switch at the knob's current place.
 */
#include "ui/design/Toggle.h"

#include "ui/design/Blur.h"
#include "ui/design/ContinuousRect.h"

#include <QPainter>

namespace quellora::ui {

void paintSwitch(QPainter& painter, const QRectF& rect, qreal position, const GradientToken& onFill)
{
    const QRectF track(rect.center().x() - 20, rect.center().y() - 12, 40, 24);
    const QPainterPath pill = capsule(track);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the fades use the clamped value. The knob below follows `position` as given, so a value
    // past either end still moves it.
    const qreal on = std::clamp<qreal>(position, 0, 1);
    if (on < 1) {
        painter.setOpacity(1 - on);
        painter.fillPath(pill, DOV::C::glass3);
    }
    if (on > 0) {
        painter.setOpacity(on);
        painter.fillPath(pill, onFill.in(track));
    }
    // The knob and its shadow must not inherit the opacity of the last fade.
    painter.setOpacity(1);

    // The knob's centre runs from 8 left of the middle to 8 right of it. With a radius of 9.5 in a
    // 40 x 24 track, that leaves 2.5 free at the ends, above and below.
    const QPointF knobCentre(track.center().x() - 8 + 16 * position, track.center().y());
    QPainterPath knob;
    knob.addEllipse(knobCentre, 9.5, 9.5);
    paintShadow(painter, knob, QColor(0, 0, 0, 77), 2, QPointF(0, 1));
    painter.fillPath(knob, Qt::white);
    painter.restore();
}

DOVToggle::DOVToggle(const QString& label, bool on, QWidget* parent)
    : QAbstractButton(parent), m_knob({0.2, 1.0}, on ? 1.0 : 0.0)
{
    setCheckable(true);
    // Set before toggled is connected, so the handler doesn't run here; the knob already got its
    // starting value in the initialiser list.
    setChecked(on);
    setAccessibleName(label);
    setFixedSize(40, 24);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(this, &QAbstractButton::toggled, this, [this](bool now) {
        // A switch set before it is shown (a screen filling in its stored
        // values) starts where it belongs instead of sliding there on show.
        if (isVisible())
            m_knob.setTarget(now ? 1.0 : 0.0);
        else
            m_knob.jumpTo(now ? 1.0 : 0.0);
    });
    connect(&m_knob, &SpringAnimator::valueChanged, this, qOverload<>(&QWidget::update));
}

void DOVToggle::setOnFill(const GradientToken& fill)
{
    m_onFill = fill;
    update();
}

// QAbstractButton calls this for a click. setOn goes straight to setChecked, so a change by the
// owner never asks the intercept.
void DOVToggle::nextCheckState()
{
    if (m_intercept && !m_intercept())
        return;
    setChecked(!isChecked());
}

bool DOVToggle::hitButton(const QPoint& pos) const
{
    // Tests the centre of the pixel, half a unit in from its corner. Clicks in the corners outside
    // the round ends miss.
    return capsule(QRectF(rect())).contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void DOVToggle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintSwitch(painter, rect(), m_knob.value(), m_onFill);
}

} // namespace quellora::ui
