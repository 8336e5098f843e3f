/*
 * Turns a length in minutes, an optional end and the present into the values a prayer screen
 * draws. at combines the other functions: it clamps the minutes, then takes ring, countdown and
 * line timing from the same present. The gap to the end goes through millisBetween, so extreme
 * time points saturate. breath stands apart and depends only on its own arguments.
 */
#include "core/ringing/PrayerTiming.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <numbers>

namespace quellora::PrayerTiming {

namespace {

// `until` − `now` in milliseconds, held inside the 64-bit range.
std::int64_t millisBetween(TimePoint now, TimePoint until)
{
    std::int64_t span = 0;
    // Plain signed subtraction would be undefined on overflow. When it overflows, comparing the
    // two times tells which end of the range to return.
    if (__builtin_sub_overflow(until.time_since_epoch().count(), now.time_since_epoch().count(), &span))
        return until > now ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return span;
}

double secondsBetween(TimePoint now, TimePoint until)
{
    return static_cast<double>(millisBetween(now, until)) / 1000.0;
}

constexpr double breathHalfCycle = 5.0;

} // namespace

int clampedMinutes(int minutes)
{
    return std::clamp(minutes, 0, longestMinutes);
}

std::string left(TimePoint until, TimePoint now)
{
    const std::int64_t millis = millisBetween(now, until);
    // Rounds up, so 59001 ms shows "1:00" and "0:00" appears only once the time is up. Dividing
    // before adding cannot overflow, even at the saturated maximum.
    const std::int64_t seconds = millis <= 0 ? 0 : millis / 1000 + (millis % 1000 != 0 ? 1 : 0);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

double ringSeconds(int minutes)
{
    // Zero minutes still gives 60 seconds, so at never makes ringFill divide by zero.
    return std::max(clampedMinutes(minutes), 1) * 60.0;
}

double ringFill(double totalSeconds, TimePoint ends, bool done, TimePoint now)
{
    if (done)
        return 1;
    // With 90 of 300 seconds left the fill is 0.7. Not-a-number needs its own test because clamp
    // would pass it through.
    const double fill = 1 - secondsBetween(now, ends) / totalSeconds;
    if (std::isnan(fill))
        return 0;
    return std::clamp(fill, 0.0, 1.0);
}

double breath(double seconds, double smallest)
{
    if (!(seconds > 0))
        return smallest;
    const double phase = std::fmod(seconds, 2 * breathHalfCycle);
    // The second half mirrors the first: 2.5 and 7.5 seconds both give x = 0.5, so with a smallest
    // of 0.5 both return 0.75.
    const double x = phase <= breathHalfCycle ? phase / breathHalfCycle : 2 - phase / breathHalfCycle;
    // Ease in and out: slow at both ends of each swell.
    const double eased = (1 - std::cos(x * std::numbers::pi)) / 2;
    return smallest + (1 - smallest) * eased;
}

Moment at(int minutes, std::optional<TimePoint> ends, bool done, TimePoint now)
{
    const int clamped = clampedMinutes(minutes);
    Moment moment;
    moment.ringTotal = ringSeconds(clamped);
    // Without an end, now stands in for it: nothing is left, so the ring is full and the countdown
    // "0:00".
    moment.ringFill = ringFill(moment.ringTotal, ends.value_or(now), done, now);
    moment.showsAmen = done;
    if (!done)
        moment.countdown = left(ends.value_or(now), now);
    if (ends) {
        moment.showsLines = true;
        const Millis length = std::chrono::minutes(clamped);
        // Compares by adding to the minimum, because subtracting first could fall below the range.
        moment.linesStart = *ends >= TimePoint::min() + length ? *ends - length : TimePoint::min();
        // Uses the clamped minutes, not ringTotal with its one-minute floor, so a prayer of 0
        // minutes keeps its lines hidden.
        moment.linesTotal = clamped * 60.0;
    }
    return moment;
}

} // namespace quellora::PrayerTiming
