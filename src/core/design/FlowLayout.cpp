/*
 * Breaks chips into lines twice, once to measure and once to place, so a change to the wrap rule
 * must be made in both functions or the size will not match the corners.
 */
#include "core/design/FlowLayout.h"

#include <algorithm>
#include <limits>

namespace quellora::design {

Size flowSize(const std::vector<Size>& chips, std::optional<double> proposedWidth, double spacing)
{
    const double limit = proposedWidth.value_or(std::numeric_limits<double>::infinity());
    double x = 0;
    double y = 0;
    double lineHeight = 0;
    double widest = 0;
    for (const auto& chip : chips) {
        // x already holds the gap after the previous chip: with a limit of 100 and spacing 10, a
        // 40 wide chip after a 50 wide one just fits (60 + 40).
        if (x > 0 && x + chip.width > limit) {
            y += lineHeight + spacing;
            widest = std::max(widest, x - spacing);
            x = 0;
            lineHeight = 0;
        }
        x += chip.width + spacing;
        lineHeight = std::max(lineHeight, chip.height);
    }
    if (proposedWidth)
        return {*proposedWidth, y + lineHeight};
    // x ends with one gap too many; without the empty check, no chips would give a width of
    // -spacing.
    const double lastLine = chips.empty() ? 0 : x - spacing;
    return {std::max(widest, lastLine), y + lineHeight};
}

std::vector<Point> flowPlacement(const std::vector<Size>& chips, const Rect& bounds, double spacing)
{
    std::vector<Point> corners;
    corners.reserve(chips.size());
    double x = bounds.x;
    double y = bounds.y;
    double lineHeight = 0;
    for (const auto& chip : chips) {
        if (x + chip.width > bounds.maxX() && x > bounds.x) {
            x = bounds.x;
            y += lineHeight + spacing;
            lineHeight = 0;
        }
        corners.push_back({x, y});
        x += chip.width + spacing;
        lineHeight = std::max(lineHeight, chip.height);
    }
    return corners;
}

} // namespace quellora::design
