#pragma once

#include "core/design/Geometry.h"

#include <optional>
#include <vector>

namespace quellora::design {

// Chips laid out like words in a paragraph: left to right in order, a new
// line when the next chip would pass the width. The first chip of a line is
// never wrapped, so a chip wider than the width sits alone and runs past it.

// The size the chips need for a proposed width (none: one unbounded line).
Size flowSize(const std::vector<Size>& chips, std::optional<double> proposedWidth, double spacing);

// The top-left corner of each chip inside `bounds`.
std::vector<Point> flowPlacement(const std::vector<Size>& chips, const Rect& bounds, double spacing);

} // namespace quellora::design
