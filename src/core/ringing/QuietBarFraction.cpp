/*
 * Expresses the time left of a quiet window as a fraction for a bar, and puts the window's length
 * into words.
 */
#include "core/ringing/QuietBarFraction.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quellora::ringing {

double quietBarFraction(TimePoint until, TimePoint now, double windowSeconds)
{
    const double left = std::chrono::duration<double>(until - now).count();
    const double fraction = left / windowSeconds;
    if (std::isnan(fraction))
        return 1.0;
    return std::clamp(fraction, 0.0, 1.0);
}

std::string quietBarAccessibleText(double windowSeconds)
{
    // Limited before the cast because a double beyond the long long range cannot be converted;
    // 40.9 reads as 40, and an infinite or not-a-number window as 0.
    const double whole = std::isfinite(windowSeconds) ? std::trunc(std::clamp(windowSeconds, -1e15, 1e15)) : 0.0;
    return "The mission starts over after " + std::to_string(static_cast<long long>(whole)) +
           " seconds without a click or a key";
}

} // namespace quellora::ringing
