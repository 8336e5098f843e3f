/*
 * Moves a widget in and out by letting one spring value drive both its opacity and its scale.
 * setPresent shows the widget and sends the spring towards 1 or 0; each new value reaches apply,
 * which passes it to the graphics effect and hides the widget once it has left.
 */
#include "ui/home/PanelPresence.h"

#include <QPainter>

#include <algorithm>

namespace quellora::ui {

class PanelPresence::Effect final : public QGraphicsEffect {
public:
    Effect(qreal fromScale, QObject* parent) : QGraphicsEffect(parent), m_fromScale(fromScale) {}

    void setAmount(qreal amount)
    {
        m_amount = amount;
        update();
    }

protected:
    void draw(QPainter* painter) override
    {
        // Fully there, or past 1 on the spring's swing, the widget is drawn directly, without the
        // detour through a pixmap.
        if (m_amount >= 1.0) {
            drawSource(painter);
            return;
        }
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        // From a starting scale of 0.9, an amount of 0.5 gives 0.95.
        const qreal scale = m_fromScale + (1.0 - m_fromScale) * std::clamp(m_amount, 0.0, 1.0);
        const QRectF bounds = boundingRectFor(sourceBoundingRect());
        const QPointF anchor(bounds.center().x(), bounds.bottom());
        painter->save();
        painter->setOpacity(painter->opacity() * std::clamp(m_amount, 0.0, 1.0));
        painter->translate(anchor);
        painter->scale(scale, scale);
        painter->translate(-anchor);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    qreal m_fromScale;
    qreal m_amount = 1.0;
};

PanelPresence::PanelPresence(QWidget* widget, qreal fromScale)
    : QObject(widget)
    , m_widget(widget)
    , m_effect(new Effect(fromScale, widget))
    , m_spring(design::SpringParameters{0.34, 0.82}, 0.0, this)
{
    m_widget->setGraphicsEffect(m_effect);
    m_widget->hide();
    connect(&m_spring, &SpringAnimator::valueChanged, this, &PanelPresence::apply);
}

void PanelPresence::setPresent(bool present)
{
    if (present == m_present)
        return;
    // Set before the spring is touched, because apply reads it to decide whether to hide the
    // widget.
    m_present = present;
    // What is leaving takes no clicks.
    m_widget->setAttribute(Qt::WA_TransparentForMouseEvents, !present);
    if (present)
        m_widget->show();
    // A hidden screen has nothing to animate: go straight to the end.
    if (!m_widget->window()->isVisible())
        m_spring.jumpTo(present ? 1.0 : 0.0);
    else
        m_spring.setTarget(present ? 1.0 : 0.0);
    // Applied at once, so that the first frame and a jump to the end do not depend on a signal
    // from the spring.
    apply(m_spring.value());
}

void PanelPresence::apply(qreal amount)
{
    m_effect->setAmount(amount);
    // The spring's last stretch below 0.001 cannot be seen, so it is cut short and the widget
    // hidden.
    if (!m_present && (!m_spring.isMoving() || amount <= 0.001)) {
        m_spring.jumpTo(0.0);
        m_effect->setAmount(0.0);
        m_widget->hide();
    }
}

} // namespace quellora::ui
