#pragma once

#include <algorithm>
#include <cmath>

namespace quellora::ui {

// Where the ring screen's column is drawn smaller to fit a display, its small
// texts keep this many pixels (or their design size, where that is smaller):
// over the dawn glow they could not be read any smaller. The rest scales.
inline constexpr double minimumTextPixels = 11;

// The size, in the design's points, to give a text designed at `designSize`
// that is drawn at `scale`, so that it shows at least minimumTextPixels.
// Font sizes are whole pixels, so the result is one.
inline double readableTextSize(double designSize, double scale)
{
    if (scale >= 1 || scale <= 0)
        return designSize;
    const double floor = std::min(std::round(designSize), minimumTextPixels);
    return std::max(designSize, std::ceil(floor / scale - 1e-9));
}

// The pixel size of a text of `designSize` drawn at `scale` without a painter
// scale (the capsule buttons size their font themselves).
inline int readablePixelSize(double designSize, double scale)
{
    const double floor = std::min(std::round(designSize), minimumTextPixels);
    return static_cast<int>(std::max(std::round(designSize * scale), floor));
}

} // namespace quellora::ui
