#pragma once

#include "core/design/Spring.h"

#include <QEasingCurve>

#include <algorithm>

namespace quellora::ui {

// The interface's ease-out: the cubic Bezier (0, 0, 0.58, 1).
inline QEasingCurve easeOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.0, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

// Where a spring released from 0 towards 1 stands `seconds` later.
inline double springFromZero(double seconds, design::SpringParameters spring)
{
    if (seconds <= 0)
        return 0;
    return design::springStep(design::SpringState{0, 0}, 1.0, seconds, spring).value;
}

// The share of a `durationMs` animation that `elapsedMs` has run, 0 to 1.
inline double runShare(double elapsedMs, double durationMs)
{
    return durationMs <= 0 ? 1.0 : std::clamp(elapsedMs / durationMs, 0.0, 1.0);
}

} // namespace quellora::ui
