#include "core/design/Formatting.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quellora::Formatting {

std::string countdown(TimePoint to, TimePoint from)
{
    // Whole seconds, truncated toward zero: 59.9 s ahead is still "<1m".
    const auto whole = std::chrono::duration_cast<std::chrono::seconds>(to - from).count();
    const long long s = whole > 0 ? whole : 0;

    constexpr long long day = 86400;
    constexpr long long hour = 3600;
    if (s >= day)
        return "in " + std::to_string(s / day) + "d " + std::to_string((s % day) / hour) + "h";
    if (s % day >= hour)
        return "in " + std::to_string((s % day) / hour) + "h " + std::to_string((s % hour) / 60) + "m";
    if (s % hour < 60)
        return "in <1m";
    return "in " + std::to_string((s % hour) / 60) + "m";
}

std::int64_t wholePercent(double fraction)
{
    if (!std::isfinite(fraction))
        return 0;
    // Far below a tenth of a percent, far above binary rounding of the product.
    constexpr double hair = 1e-9;
    return static_cast<std::int64_t>(std::trunc(std::clamp(fraction, 0.0, 1.0) * 100.0 + hair));
}

} // namespace quellora::Formatting
