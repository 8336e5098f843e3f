#include "core/companion/EvolutionTimeline.h"

#include <cmath>
#include <numbers>

namespace quellora::EvolutionTimeline {

namespace {

// The swaps follow a logarithmic curve: quick at first, slowing towards the
// reveal. They stop before 7.6 s, where the reveal begins.
std::vector<double> computeSwapTimes()
{
    constexpr double k = 0.6076220821938783;
    constexpr double pi = std::numbers::pi;
    constexpr double lastMoment = 7.6;
    std::vector<double> times;
    for (int a = 0;; ++a) {
        const double x = (static_cast<double>(a) * pi + pi / 2.0) * k / (1.1 * pi) + 1.0;
        const double moment = std::log(x) / k + 3.0;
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

} // namespace quellora::EvolutionTimeline
