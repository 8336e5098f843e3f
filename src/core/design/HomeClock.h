#pragma once

#include "core/ports/Clock.h"

namespace date {
class time_zone;
}

namespace quellora::HomeClock {

// The two light levels every sky is painted from. `glow` is the dawn and
// dusk light (0 only at night); `day` is full daylight and never exceeds glow.
struct Sky {
    double glow = 0;
    double day = 0;
    bool operator==(const Sky&) const = default;
};

// Hour + minute / 60 of `moment` in `zone`; seconds are ignored, so the value
// steps once a minute.
double hour(TimePoint moment, const date::time_zone& zone);
// The same in the user's current time zone, looked up afresh on every call so
// a change of zone applies at once (UTC when no zone can be found).
double hour(TimePoint moment);

// The light levels of a fractional hour: glow rises 05:00-06:30 and falls
// 19:00-21:00; day rises 06:30-08:30 and falls 17:00-19:00.
Sky sky(double hour);

// x*x*(3-2x) with x clamped to 0...1.
double smoothstep(double x);

} // namespace quellora::HomeClock
