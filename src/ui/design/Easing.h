#pragma once

#include <QEasingCurve>
#include <QPointF>

#include <algorithm>

namespace quellora::ui {

// The interface's ease-in-out: the cubic Bezier (0.42, 0, 0.58, 1).
inline QEasingCurve easeInOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

// The interface's ease-out: the cubic Bezier (0, 0, 0.58, 1).
inline QEasingCurve easeOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.0, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

// The share of a `durationMs` animation that `elapsedMs` has run, 0 to 1.
inline double runShare(double elapsedMs, double durationMs)
{
    return durationMs <= 0 ? 1.0 : std::clamp(elapsedMs / durationMs, 0.0, 1.0);
}

} // namespace quellora::ui
