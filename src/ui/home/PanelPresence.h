#pragma once

#include "ui/design/SpringAnimator.h"

#include <QGraphicsEffect>
#include <QWidget>

namespace quellora::ui {

// Fades a widget in and out, optionally growing it from `fromScale` about the
// middle of its bottom edge, on the home screen's panel spring. The widget
// stays shown until it has faded out completely.
class PanelPresence final : public QObject {
    Q_OBJECT
public:
    PanelPresence(QWidget* widget, qreal fromScale);

    void setPresent(bool present);
    bool isPresent() const { return m_present; }
    // 0 gone ... 1 fully there.
    qreal amount() const { return m_spring.value(); }
    bool isMoving() const { return m_spring.isMoving(); }

private:
    class Effect;

    void apply(qreal amount);

    QWidget* m_widget;
    Effect* m_effect;
    SpringAnimator m_spring;
    bool m_present = false;
};

} // namespace quellora::ui
