/*
 * Works out where a cloud sprite is from the elapsed time alone; no position is kept between
 * calls.
 */
#include "core/design/CloudDrift.h"

#include <algorithm>
#include <cmath>

namespace quellora::design {

namespace {
double spriteWidth(const CloudRow& row) { return cloudSpriteWidth * row.unit; }
} // namespace

double cloudPassSeconds(const CloudRow& row, double viewWidth)
{
    return (viewWidth + spriteWidth(row)) / row.speed;
}

double cloudStartFraction(const CloudRow& row, double viewWidth)
{
    const double w = spriteWidth(row);
    return std::clamp((viewWidth * row.x + w) / (viewWidth + w), 0.0, 0.999);
}

Rect cloudFrame(const CloudRow& row, Size view, double elapsed)
{
    const double w = spriteWidth(row);
    const double h = cloudSpriteHeight * row.unit;
    const double pass = cloudPassSeconds(row, view.width);
    double fraction = cloudStartFraction(row, view.width) + (pass > 0 ? elapsed / pass : 0);
    // Keeps only the fraction of the current pass: a start of 0.9 plus 0.3 of a pass gives 1.2,
    // which wraps to 0.2. A negative sum also lands in 0...1, because floor rounds down.
    fraction -= std::floor(fraction);
    const double left = -w + (view.width + w) * fraction;
    const double top = view.height * row.y - cloudReference.y * row.unit;
    return {left, top, w, h};
}

} // namespace quellora::design
