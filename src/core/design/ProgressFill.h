#pragma once

#include <algorithm>

namespace quellora::design {

// The fill width of a progress bar `width` wide at `value` (clamped to 0...1):
// never below a 4-point nub, so the fill never vanishes, even on a bar
// narrower than that.
inline double progressFillWidth(double width, double value)
{
    return std::max(width * std::clamp(value, 0.0, 1.0), 4.0);
}

} // namespace quellora::design
