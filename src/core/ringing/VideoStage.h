#pragma once

#include "core/design/Geometry.h"

namespace quellora::ringing {

// The video stage of a ringing video alarm on a screen `screenHeight` points
// high: 45 % of the height, kept within 200...440 points, at 16:9, both sides
// rounded to whole points (halves away from zero). Excludes the 6-point frame.
design::Size videoStageSize(double screenHeight);

} // namespace quellora::ringing
