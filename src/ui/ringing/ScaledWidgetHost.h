#pragma once

#include <QGraphicsView>
#include <QPointer>

class QGraphicsProxyWidget;

namespace quellora::ui {

// Shows one widget laid out at its own size but drawn, and clicked, at a
// scale: the ring screen shrinks a mission card this way on a display too
// small for the card's design size, and every click lands on the control
// drawn under it. The host is exactly as large as the scaled widget, so no
// margin of it takes clicks meant for a neighbour.
class ScaledWidgetHost : public QGraphicsView {
    Q_OBJECT
public:
    // Takes `widget`, which must have no parent.
    explicit ScaledWidgetHost(QWidget* widget, QWidget* parent = nullptr);
    ~ScaledWidgetHost() override;

    QWidget* hosted() const { return m_hosted; }
    qreal scale() const { return m_scale; }

    // Lays the hosted widget out at `naturalSize` and shows it at `scale`;
    // the host takes the scaled size.
    void setNaturalSizeAndScale(const QSize& naturalSize, qreal scale);
    // Where a point of a widget inside the hosted one appears in the host.
    QPointF mapFromHosted(const QWidget* inner, const QPointF& point) const;

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    QPointer<QWidget> m_hosted;
    QGraphicsProxyWidget* m_proxy;
    qreal m_scale = 1;
};

} // namespace quellora::ui
