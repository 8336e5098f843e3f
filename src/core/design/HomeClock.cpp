/*
 * Turns a moment into a fractional hour of the day, and such an hour into light levels for the
 * sky.
 */
#include "core/design/HomeClock.h"

#include <date/tz.h>

#include <algorithm>
#include <exception>

namespace quellora::HomeClock {

double hour(TimePoint moment, const date::time_zone& zone)
{
    const auto local = zone.to_local(moment);
    const auto sinceMidnight = local - date::floor<date::days>(local);
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(sinceMidnight).count();
    return static_cast<double>(minutes / 60) + static_cast<double>(minutes % 60) / 60.0;
}

double hour(TimePoint moment)
{
    const date::time_zone* zone = nullptr;
    try {
        zone = date::current_zone();
    } catch (const std::exception&) {
        // A failed zone lookup must not reach the caller; the null zone selects the UTC
        // calculation below.
        zone = nullptr;
    }
    if (!zone) {
        const auto sinceMidnight = moment - date::floor<date::days>(moment);
        const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(sinceMidnight).count();
        return static_cast<double>(minutes / 60) + static_cast<double>(minutes % 60) / 60.0;
    }
    return hour(moment, *zone);
}

double smoothstep(double x)
{
    const double t = std::clamp(x, 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

Sky sky(double h)
{
    // Both levels are 1 around noon, so changing formula at 12 causes no jump. At 5.75 glow is
    // smoothstep(0.5) = 0.5, while day is still 0 because its argument is negative.
    if (h < 12.0)
        return {smoothstep((h - 5.0) / 1.5), smoothstep((h - 6.5) / 2.0)};
    return {1.0 - smoothstep((h - 19.0) / 2.0), 1.0 - smoothstep((h - 17.0) / 2.0)};
}

} // namespace quellora::HomeClock
