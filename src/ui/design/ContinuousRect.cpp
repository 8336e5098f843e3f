#include "ui/design/ContinuousRect.h"

#include <algorithm>

namespace quellora::ui {

QPainterPath continuousRoundedRect(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    const qreal halfShort = std::min(rect.width(), rect.height()) / 2;
    if (radius <= 0 || halfShort <= 0) {
        path.addRect(rect);
        return path;
    }
    if (radius >= halfShort)
        return capsule(rect);

    // The corner starts `reach` before the corner point and bends through
    // control points close to it: a smoother, slightly larger-looking corner
    // than a circular arc of the same radius.
    const qreal reach = std::min(radius * 1.5, halfShort);
    const qreal pull = reach * 0.3; // distance of the control points from the corner
    const qreal l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();

    path.moveTo(l + reach, t);
    path.lineTo(r - reach, t);
    path.cubicTo(r - pull, t, r, t + pull, r, t + reach);
    path.lineTo(r, b - reach);
    path.cubicTo(r, b - pull, r - pull, b, r - reach, b);
    path.lineTo(l + reach, b);
    path.cubicTo(l + pull, b, l, b - pull, l, b - reach);
    path.lineTo(l, t + reach);
    path.cubicTo(l, t + pull, l + pull, t, l + reach, t);
    path.closeSubpath();
    return path;
}

QPainterPath capsule(const QRectF& rect)
{
    QPainterPath path;
    const qreal radius = std::min(rect.width(), rect.height()) / 2;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace quellora::ui
