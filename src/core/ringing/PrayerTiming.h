#pragma once

#include "core/ports/Clock.h"

#include <optional>
#include <string>

namespace quellora {

// What the prayer screen shows at one moment, computed from the session's
// prayer fields. The minutes come from the state file by way of the alarm, so
// they are clamped before any arithmetic: an absurd value gives a long prayer,
// never an overflow.
namespace PrayerTiming {

// Longer than any prayer the editor offers; a bound, not a choice.
inline constexpr int longestMinutes = 24 * 60;

// `minutes` limited to 0 ... longestMinutes.
int clampedMinutes(int minutes);

// The time left from `now` to `until` as "m:ss", seconds rounded up, never
// negative; the minutes are not limited to two digits ("100:00").
std::string left(TimePoint until, TimePoint now);

// The length of the light ring in seconds: at least one minute.
double ringSeconds(int minutes);
// How much of the ring is drawn (0...1): full once the prayer is done, else
// the share of `totalSeconds` that has passed before `ends`.
double ringFill(double totalSeconds, TimePoint ends, bool done, TimePoint now);

// The glows swell and shrink between `smallest` and full size in a
// 10-second cycle; `seconds` counts from the ring's last restart.
double breath(double seconds, double smallest);
inline constexpr double glowBreath = 0.78;
inline constexpr double coreBreath = 0.9;

// The moment of the screen, as the view draws it.
struct Moment {
    double ringTotal = 60;      // seconds
    double ringFill = 1;        // 0...1
    std::string countdown;      // "m:ss", empty once the prayer is done
    bool showsAmen = false;
    bool showsLines = false;    // the prayer's end is known
    TimePoint linesStart;       // when the first line's slot begins
    double linesTotal = 0;      // seconds; 0 or less keeps the lines hidden
};

// `ends` absent: the ring counts the present as the end and stands full.
Moment at(int minutes, std::optional<TimePoint> ends, bool done, TimePoint now);

} // namespace PrayerTiming

} // namespace quellora
