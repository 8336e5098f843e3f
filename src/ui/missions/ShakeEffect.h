#pragma once

#include <QObject>
#include <QVariantAnimation>

namespace quellora::ui {

// The sideways shake of a wrong answer. The mission toggles the target
// between 0 and 1; while the value travels there the view swings through two
// full periods of ±10 points and comes to rest where it was.
class ShakeEffect : public QObject {
    Q_OBJECT
public:
    static constexpr int durationMs = 350;

    explicit ShakeEffect(QObject* parent = nullptr);

    // The horizontal offset, in points, at a value of the animation.
    static qreal offset(qreal animatableData);

    qreal animatableData() const { return m_value; }
    qreal offset() const { return offset(m_value); }
    // Moves the value to 1 when `on`, to 0 otherwise, animated.
    void setTarget(bool on);
    bool isMoving() const { return m_animation.state() == QAbstractAnimation::Running; }

signals:
    void moved();

private:
    QVariantAnimation m_animation;
    qreal m_value = 0;
};

} // namespace quellora::ui
