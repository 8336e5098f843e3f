#pragma once

#include "core/design/Spring.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace quellora::ui {

// A value that follows its target like a damped spring, stepped by the main
// loop about 60 times a second while it moves and idle once it rests.
class SpringAnimator : public QObject {
    Q_OBJECT
public:
    explicit SpringAnimator(design::SpringParameters spring, qreal initial = 0, QObject* parent = nullptr);

    qreal value() const { return m_state.value; }
    qreal target() const { return m_target; }
    bool isMoving() const { return m_frames.isActive(); }

    // Starts moving towards `target` from wherever the value is now.
    void setTarget(qreal target);
    // Jumps straight to `value` and stops.
    void jumpTo(qreal value);

signals:
    void valueChanged(qreal value);

private:
    void step();

    design::SpringParameters m_spring;
    design::SpringState m_state;
    qreal m_target = 0;
    QTimer m_frames;
    QElapsedTimer m_clock;
};

} // namespace quellora::ui
