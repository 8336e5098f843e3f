/*
 * Runs an animated value between 0 and 1 and turns it into a sideways offset, sending moved() as
 * the value changes.
 */
#include "ui/missions/ShakeEffect.h"

#include "ui/design/Easing.h"

#include <cmath>
#include <numbers>

namespace quellora::ui {

ShakeEffect::ShakeEffect(QObject* parent) : QObject(parent)
{
    m_animation.setDuration(durationMs);
    m_animation.setEasingCurve(easeInOut());
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_value = value.toReal();
        emit moved();
    });
}

qreal ShakeEffect::offset(qreal animatableData)
{
    // Zero at 0, 0.5 and 1; at 0.125 the sine is 1, which gives 10.
    return std::sin(animatableData * 4.0 * std::numbers::pi) * 10.0;
}

void ShakeEffect::setTarget(bool on)
{
    m_animation.stop();
    // Starting from the current value keeps a toggle made midway from jumping.
    m_animation.setStartValue(m_value);
    m_animation.setEndValue(on ? 1.0 : 0.0);
    m_animation.start();
}

} // namespace quellora::ui
