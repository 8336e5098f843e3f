#include "core/shell/Spring.h"

#include <cmath>
#include <numbers>

namespace quellora {

double Spring::progress(double seconds) const
{
    if (seconds <= 0.0)
        return 0.0;
    const double omega = 2.0 * std::numbers::pi / response;
    const double zeta = damping;
    if (zeta >= 1.0) {
        // Critically damped (or more, treated alike): no overshoot.
        return 1.0 - std::exp(-omega * seconds) * (1.0 + omega * seconds);
    }
    const double omegaD = omega * std::sqrt(1.0 - zeta * zeta);
    const double envelope = std::exp(-zeta * omega * seconds);
    return 1.0 - envelope * (std::cos(omegaD * seconds) + zeta * omega / omegaD * std::sin(omegaD * seconds));
}

double Spring::settlingTime(double epsilon) const
{
    const double omega = 2.0 * std::numbers::pi / response;
    const double zeta = damping >= 1.0 ? 1.0 : damping;
    // The envelope bounds the deviation; (1 + zeta/sqrt(1-zeta^2)) covers the sine term.
    const double factor = zeta < 1.0 ? 1.0 + zeta / std::sqrt(1.0 - zeta * zeta) : 4.0;
    return std::log(factor / epsilon) / (zeta * omega);
}

} // namespace quellora
