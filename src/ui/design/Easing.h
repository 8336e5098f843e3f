#pragma once

#include <QEasingCurve>
#include <QPointF>

namespace quellora::ui {

// The interface's ease-in-out: the cubic Bezier (0.42, 0, 0.58, 1).
inline QEasingCurve easeInOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

} // namespace quellora::ui
