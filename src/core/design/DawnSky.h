#pragma once

#include "core/design/Geometry.h"

#include <array>

namespace quellora::design {

// The sunrise backdrop: a night-to-dawn gradient whose warm stops climb with
// the dawn's progress p, and a sun glow that rises from the bottom edge.
// Both inputs are used as given (callers pass fractions).

// Locations of the seven linear stops, top to bottom.
std::array<double, 7> dawnStopLocations(double progress);
// The opacity of the whole linear layer.
double dawnLinearOpacity(double progress);
// The glow's centre in unit coordinates of the view.
Point dawnGlowCentre(double progress);
// The glow's end radius in points, whatever the view's size.
inline constexpr double dawnGlowRadius = 500;
// Opacities of the glow's first three colours (the fourth is clear).
std::array<double, 3> dawnGlowOpacities(double intensity);

} // namespace quellora::design
