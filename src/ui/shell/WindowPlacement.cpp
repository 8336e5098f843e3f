/*
 * Fits window rectangles to a screen area by growing the client by its frame, working on that
 * outer rectangle, then taking the frame off again.
 */
#include "ui/shell/WindowPlacement.h"

#include <algorithm>

namespace quellora::ui {

QRect fitClientInto(const QRect& client, const QMargins& frame, const QRect& available)
{
    QRect outer = client.marginsAdded(frame);
    outer.setWidth(std::min(outer.width(), available.width()));
    outer.setHeight(std::min(outer.height(), available.height()));
    // QRect::right() is left + width - 1, hence the + 1. Shrinking first keeps the upper bound at
    // or above the lower, as std::clamp requires.
    outer.moveLeft(std::clamp(outer.left(), available.left(), available.right() + 1 - outer.width()));
    outer.moveTop(std::clamp(outer.top(), available.top(), available.bottom() + 1 - outer.height()));
    return outer.marginsRemoved(frame);
}

QRect centredClient(const QSize& size, const QMargins& frame, const QRect& available)
{
    QRect outer(QPoint(), size.grownBy(frame));
    outer.moveCenter(available.center());
    return fitClientInto(outer.marginsRemoved(frame), frame, available);
}

} // namespace quellora::ui
