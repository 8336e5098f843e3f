#include "ui/design/SpringAnimator.h"

#include <algorithm>

namespace quellora::ui {

SpringAnimator::SpringAnimator(design::SpringParameters spring, qreal initial, QObject* parent)
    : QObject(parent), m_spring(spring), m_state{initial, 0}, m_target(initial)
{
    m_frames.setInterval(16);
    m_frames.setTimerType(Qt::PreciseTimer);
    connect(&m_frames, &QTimer::timeout, this, &SpringAnimator::step);
}

void SpringAnimator::setTarget(qreal target)
{
    m_target = target;
    if (design::springSettled(m_state, m_target)) {
        jumpTo(target);
        return;
    }
    if (!m_frames.isActive()) {
        m_clock.start();
        m_frames.start();
    }
}

void SpringAnimator::jumpTo(qreal value)
{
    m_frames.stop();
    m_target = value;
    const bool changed = m_state.value != value;
    m_state = {value, 0};
    if (changed)
        emit valueChanged(value);
}

void SpringAnimator::step()
{
    // A late frame is fine: the step is exact for any length, but cap it so a
    // long stall does not look like a jump.
    const double dt = std::min(m_clock.restart() / 1000.0, 0.1);
    m_state = design::springStep(m_state, m_target, dt, m_spring);
    if (design::springSettled(m_state, m_target)) {
        m_frames.stop();
        m_state = {m_target, 0};
    }
    emit valueChanged(m_state.value);
}

} // namespace quellora::ui
