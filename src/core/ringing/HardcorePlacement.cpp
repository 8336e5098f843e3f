/*
 * Computes where a floating panel goes on a display and turns its position into
 * display-independent fractions and back. bottomBarHeight measures other programs' bars at the
 * bottom edge, and place takes that height to find a top-left corner. fractionsOf and remembered
 * both yield the Fractions that place accepts, one from a panel frame, the other from stored
 * values. Each result depends on the arguments alone.
 */
#include "core/ringing/HardcorePlacement.h"

#include <algorithm>
#include <cmath>

namespace quellora::HardcorePlacement {

namespace {

// Half of a 272 × 60 body centred in the 320 × 108 panel, which leaves 24 transparent pixels on
// each side.
constexpr double bodyHalfWidth = 136;
constexpr double bodyHalfHeight = 30;
// A bar must sit this close to the bottom edge to count as docked there.
constexpr double dockedTolerance = 12;

} // namespace

bool Rect::intersects(const Rect& other) const
{
    // The comparisons are strict, so rectangles that only share an edge do not intersect, and an
    // empty one intersects nothing.
    return width > 0 && height > 0 && other.width > 0 && other.height > 0 && x < other.right() && other.x < right()
        && y < other.bottom() && other.y < bottom();
}

double bottomBarHeight(const Rect& display, const std::optional<std::vector<OtherWindow>>& windows,
                       std::int64_t ownProcessId)
{
    if (!windows)
        return 0;
    double height = 0;
    for (const auto& window : *windows) {
        const Rect& bounds = window.bounds;
        if (window.processId == ownProcessId || !window.floatsAbove)
            continue;
        // A display beside this one can have the same bottom edge, so matching it is not enough:
        // the bar must also overlap this display. On 1920 × 1080, a bar of 1920 × 48 at y 1032
        // gives 48.
        const bool docked = std::abs(bounds.bottom() - display.bottom()) < dockedTolerance;
        if (docked && bounds.width >= 0.3 * display.width && bounds.height < display.height / 3
            && bounds.intersects(display))
            height = std::max(height, display.bottom() - bounds.y);
    }
    return height;
}

std::optional<Fractions> remembered(const std::optional<std::vector<std::optional<double>>>& stored)
{
    if (!stored || stored->size() != 2)
        return std::nullopt;
    const auto& fx = (*stored)[0];
    const auto& fy = (*stored)[1];
    if (!fx || !fy || !std::isfinite(*fx) || !std::isfinite(*fy))
        return std::nullopt;
    return Fractions{*fx, *fy};
}

std::optional<Fractions> fractionsOf(const Rect& panel, const Rect& visible)
{
    if (!(visible.width > 0) || !(visible.height > 0))
        return std::nullopt;
    // y grows downwards while fy counts from the bottom, hence the reversed subtraction. A centre
    // at y 740 in a frame from 0 to 800 gives 0.075.
    return Fractions{(panel.midX() - visible.x) / visible.width, (visible.bottom() - panel.midY()) / visible.height};
}

Point place(const Rect& display, const Rect& visible, double barHeight, std::optional<Fractions> stored)
{
    // A bar that reaches above the visible frame's bottom raises the panel.
    const double bottomLine = std::min(visible.bottom(), display.bottom() - barHeight);
    double x = visible.midX();
    double y = bottomLine - bottomGap - bodyHalfHeight;
    if (stored) {
        x = visible.x + visible.width * stored->fx;
        // Inverse of fractionsOf. A stored position replaces both defaults, so barHeight has no
        // effect on it.
        y = visible.bottom() - visible.height * stored->fy;
    }
    // On a display too small for both bounds the right and the top bound win.
    const double marginX = bodyHalfWidth + edgeMargin;
    const double marginY = bodyHalfHeight + edgeMargin;
    x = std::min(std::max(x, visible.x + marginX), visible.right() - marginX);
    y = std::max(std::min(y, visible.bottom() - marginY), visible.y + marginY);
    // Up to here x and y are the panel's centre.
    return Point{x - panelWidth / 2, y - panelHeight / 2};
}

} // namespace quellora::HardcorePlacement
