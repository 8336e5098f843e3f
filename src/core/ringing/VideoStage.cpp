#include "core/ringing/VideoStage.h"

#include <algorithm>
#include <cmath>

namespace quellora::ringing {

design::Size videoStageSize(double screenHeight)
{
    // A screen without a usable height gets the smallest stage.
    const double wanted = std::isfinite(screenHeight) ? std::round(screenHeight * 0.45) : 0.0;
    const double height = std::clamp(wanted, 200.0, 440.0);
    return {std::round(height * 16.0 / 9.0), height};
}

} // namespace quellora::ringing
