/*
 * Maps progress and intensity to gradient values by straight-line formulas.
 */
#include "core/design/DawnSky.h"

namespace quellora::design {

std::array<double, 7> dawnStopLocations(double p)
{
    // At p = 1 this gives 0, 0.08, 0.27, 0.45, 0.6, 0.82, 1, still ascending.
    return {0.0, 0.2 - 0.12 * p, 0.45 - 0.18 * p, 0.65 - 0.2 * p, 0.78 - 0.18 * p, 0.9 - 0.08 * p, 1.0};
}

double dawnLinearOpacity(double p) { return 0.55 + 0.35 * p; }

Point dawnGlowCentre(double p) { return {0.5, 1.0 - 0.6 * p}; }

std::array<double, 3> dawnGlowOpacities(double i) { return {0.9 * i, 0.7 * i, 0.45 * i}; }

} // namespace quellora::design
