#pragma once

#include "core/ports/Clock.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quellora {

// The rules of the command-line mode that shows the wake-up check's panel on
// its own, filled by simulated progress.
namespace HardcorePreview {

inline constexpr Millis tickInterval{1000};
// From the moment the orb is full to the end of the process: the panel's
// finish (1.8 s) and fade (0.35 s) with a little room.
inline constexpr Millis exitDelay{2600};
// A longer fill is taken for a typo, not a wish.
inline constexpr double longestSeconds = 24 * 60 * 60;

// The options as read. A value that is missing, not a whole number in the C
// syntax, not finite or out of range counts as absent.
struct Options {
    std::optional<double> progress;
    std::optional<double> seconds;
    std::optional<int> idle;
    std::optional<int> screen;
    bool dark = false;
};

// Reads the options anywhere in `arguments`; only an option's first
// occurrence counts.
Options parse(const std::vector<std::string>& arguments);

// A number in the C library's floating-point syntax, the whole text and
// nothing else (no leading blank).
std::optional<double> number(std::string_view text);

// The progress at the start, 0...1.
double startProgress(const Options& options);
// Seconds from the starting progress to a full orb, at least 1.
double secondsToFull(const Options& options);
// The display to use among `displayCount`, when the option names one.
std::optional<int> screenIndex(const Options& options, int displayCount);

struct Step {
    double progress = 0;
    int elapsedSeconds = 0;
    int idleRemainingSeconds = 60;
};

// The session's values `secondsSinceStart` into the preview. Without a fixed
// idle value the idle seconds count from `idleBaseline`, the system's idle
// time when the preview began; `systemIdle` absent counts as 0.
Step step(double secondsSinceStart, const Options& options, std::optional<double> systemIdle, double idleBaseline);

// "HUD frame (x, y, width, height)", each number in its shortest exact form
// with at least one digit after the point.
std::string frameLine(double x, double y, double width, double height);

} // namespace HardcorePreview

} // namespace quellora
