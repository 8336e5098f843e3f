#include "core/companion/EvolutionTimeline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quellora::EvolutionTimeline {

namespace {

// The growth rate of the flicker's phase.
constexpr double k = 0.6076220821938783;
using std::numbers::pi;
constexpr double flickerStart = 3.0;
constexpr double lastMoment = 7.6;

// The swaps follow a logarithmic curve: quick at first, slowing towards the
// reveal. They stop before 7.6 s, where the reveal begins.
std::vector<double> computeSwapTimes()
{
    std::vector<double> times;
    for (int a = 0;; ++a) {
        const double x = (static_cast<double>(a) * pi + pi / 2.0) * k / (1.1 * pi) + 1.0;
        const double moment = std::log(x) / k + flickerStart;
        if (!(moment < lastMoment))
            break;
        times.push_back(moment);
    }
    return times;
}

} // namespace

const std::vector<double>& swapTimes()
{
    static const std::vector<double> times = computeSwapTimes();
    return times;
}

double unit(double x)
{
    if (std::isnan(x))
        return 0;
    return std::clamp(x, 0.0, 1.0);
}

double smooth(double x)
{
    const double c = unit(x);
    return c * c * (3 - 2 * c);
}

double newWeight(double t)
{
    if (std::isnan(t) || t < flickerStart)
        return 0;
    if (t >= lastMoment)
        return 1;
    // The inverse of the swap curve: the phase passes (n + 1/2)·π at swap n.
    const double phase = (1.1 * pi / k) * (std::exp(k * (t - flickerStart)) - 1);
    return smooth((0.35 - std::cos(phase)) / 0.7);
}

} // namespace quellora::EvolutionTimeline
