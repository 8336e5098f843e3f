/*
 * Derives the wake-up check panel's words, liquid surface and bubbles from the values passed in.
 * Completion outranks the idle warning, and the status line follows that same choice through
 * lookOf. The drawing functions are stateless; only WarningBell remembers its previous input, so
 * it must see each change in order.
 */
#include "core/ringing/HardcoreHudRules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

namespace quellora::HardcoreHudRules {

namespace {

constexpr int checkSeconds = 300;
// Exclusive bound: 20 idle seconds left warn, 21 do not.
constexpr int warningBelow = 21;
constexpr int surfacePoints = 29;

} // namespace

bool warning(const Inputs& inputs)
{
    return !inputs.completed && inputs.idleRemainingSeconds < warningBelow;
}

Look lookOf(const Inputs& inputs)
{
    if (inputs.completed)
        return Look::done;
    return warning(inputs) ? Look::warning : Look::filling;
}

std::string title(const Inputs& inputs)
{
    return inputs.completed ? "You're up" : "Wake-up check";
}

std::string statusLine(const Inputs& inputs)
{
    switch (lookOf(inputs)) {
    case Look::done:
        return "Five active minutes";
    case Look::warning:
        return "Move! Alarm in " + std::to_string(inputs.idleRemainingSeconds) + "s";
    case Look::filling:
        break;
    }
    return "Stay active to fill it";
}

// Stops at zero instead of going negative; 65 elapsed seconds leave 235, shown as "3:55".
std::string countdown(int elapsedSeconds)
{
    // Wide enough that the most negative elapsed time cannot overflow.
    const std::int64_t left = std::max<std::int64_t>(checkSeconds - std::int64_t{elapsedSeconds}, 0);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(left / 60), static_cast<long long>(left % 60));
    return text;
}

double orbLevel(double progress, bool done)
{
    if (done)
        return 1.1;
    // The negated test catches NaN as well as negative progress.
    if (!(progress >= 0))
        return 0.1;
    // Progress 0.5 gives 0.53 and full progress 0.96, so only completion reaches 1.1.
    return 0.1 + 0.86 * std::min(progress, 1.0);
}

double waveAmplitude(bool agitated)
{
    return agitated ? 3.4 : 2.1;
}

std::vector<Point> surface(double left, double top, double width, double height, double level, double phase,
                           double amplitude, double cycles)
{
    // y grows downward: level 1.1 puts the baseline a tenth of the height above the top.
    const double baseline = top + height - height * level;
    std::vector<Point> points;
    points.reserve(surfacePoints);
    for (int i = 0; i < surfacePoints; ++i) {
        // Dividing by one less than the count puts the last point exactly on the right edge.
        const double along = static_cast<double>(i) / (surfacePoints - 1);
        points.push_back(Point{left + width * along,
                               baseline + amplitude * std::sin(cycles * along * 2 * std::numbers::pi + phase)});
    }
    return points;
}

std::array<Bubble, 4> bubbles(double time, double level, double width, double height)
{
    const double rise = std::max(std::min(level, 1.0) * height - 3, 0.0);
    std::array<Bubble, 4> result{};
    for (int i = 0; i < 4; ++i) {
        // Each bubble loops at its own pace, 2.4 to 4.2 time units; its last value reaches 0 as p
        // nears 1, just before it restarts at the bottom.
        const double p = std::fmod((time + 0.9 * i) / (2.4 + 0.6 * i), 1.0);
        result[static_cast<std::size_t>(i)] = Bubble{
            Point{std::sin(2 * time + i) * 1.5 + (0.13 * i + 0.3) * width, height - 2 - rise * p},
            2.0 + (i % 2), (1 - p) * 0.6};
    }
    return result;
}

bool WarningBell::update(bool warning)
{
    // The first update returns false even when already warning; after that, only a change from
    // false to true returns true.
    const bool cameOn = m_last.has_value() && !*m_last && warning;
    m_last = warning;
    return cameOn;
}

} // namespace quellora::HardcoreHudRules
