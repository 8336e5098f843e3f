/*
 * Advances a damped spring with the closed-form solution for its damping, working on the distance
 * from the target and adding the target back at the end.
 */
#include "core/design/Spring.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quellora::design {

SpringState springStep(SpringState state, double target, double dt, SpringParameters spring)
{
    if (dt <= 0)
        return state;
    // The lower bound on response keeps omega finite when the response is zero or negative.
    const double omega = 2.0 * std::numbers::pi / std::max(spring.response, 1e-3);
    const double zeta = std::max(spring.damping, 0.0);
    const double x0 = state.value - target;
    const double v0 = state.velocity;
    // Critical damping needs its own form: the other two divide by wd or by r2 - r1, and both
    // shrink to zero as zeta nears 1.
    if (zeta >= 1.0 - 1e-9 && zeta <= 1.0 + 1e-9) {
        const double decay = std::exp(-omega * dt);
        const double c = v0 + omega * x0;
        return {target + (x0 + c * dt) * decay, (v0 - omega * c * dt) * decay};
    }
    if (zeta < 1.0) {
        const double wd = omega * std::sqrt(1.0 - zeta * zeta);
        const double decay = std::exp(-zeta * omega * dt);
        const double a = x0;
        // Chosen so that the velocity at dt = 0 comes out as v0.
        const double b = (v0 + zeta * omega * x0) / wd;
        const double cosT = std::cos(wd * dt);
        const double sinT = std::sin(wd * dt);
        const double x = decay * (a * cosT + b * sinT);
        const double v = decay * ((b * wd - zeta * omega * a) * cosT - (a * wd + zeta * omega * b) * sinT);
        return {target + x, v};
    }
    // Overdamped: two real exponentials.
    const double root = omega * std::sqrt(zeta * zeta - 1.0);
    const double r1 = -zeta * omega + root;
    const double r2 = -zeta * omega - root;
    // Solves c1 + c2 = x0 and c1 * r1 + c2 * r2 = v0.
    const double c2 = (v0 - r1 * x0) / (r2 - r1);
    const double c1 = x0 - c2;
    const double e1 = std::exp(r1 * dt);
    const double e2 = std::exp(r2 * dt);
    return {target + c1 * e1 + c2 * e2, c1 * r1 * e1 + c2 * r2 * e2};
}

bool springSettled(SpringState state, double target, double tolerance)
{
    // Speed is checked too, since a swinging spring passes through the target while still moving.
    return std::abs(state.value - target) < tolerance && std::abs(state.velocity) < tolerance * 10;
}

} // namespace quellora::design
