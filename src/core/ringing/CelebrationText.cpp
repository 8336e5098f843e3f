/*
 * Formats the good-morning lines and computes the reveal purely from the seconds since the screen
 * appeared. No state is kept, so moments may be asked for in any order; the content and the bar
 * share one ease-out curve, and the bar, which ends last, decides how long the reveal runs.
 */
#include "core/ringing/CelebrationText.h"

#include "core/model/Garden.h"
#include "core/weather/WeatherInfo.h"

#include <algorithm>
#include <cmath>

namespace quellora {

namespace CelebrationText {

std::string evolvedLine(int newStage)
{
    return "Evolved into " + std::string(Garden::stageName(newStage)) + "!";
}

std::string streakLine(int streak)
{
    return std::to_string(streak) + "-day streak";
}

std::string weatherLine(const WeatherInfo& weather, bool fahrenheit)
{
    return WeatherInfo::degrees(weather.tempC, fahrenheit) + "  \u00B7  " + std::string(WeatherInfo::summary(weather.code));
}

} // namespace CelebrationText

namespace CelebrationReveal {

namespace {

// The standard ease-out curve, the cubic Bezier (0, 0, 0.58, 1), solved for x.
double easeOut(double x)
{
    // Written negated so that NaN gives 0 too, as does the negative time during the bar's pause.
    if (!(x > 0))
        return 0;
    if (x >= 1)
        return 1;
    // The curve's x(s) rises monotonically, so bisection finds s for x.
    double low = 0;
    double high = 1;
    // Forty halvings narrow s to about 1e-12.
    for (int step = 0; step < 40; ++step) {
        const double s = (low + high) / 2;
        const double xs = 3 * (1 - s) * s * s * 0.58 + s * s * s;
        (xs < x ? low : high) = s;
    }
    const double s = (low + high) / 2;
    return 3 * (1 - s) * s * s + s * s * s;
}

} // namespace

double content(double seconds)
{
    return easeOut(seconds / contentSeconds);
}

double bar(double seconds, double progress)
{
    // NaN is caught first because std::clamp would pass it through.
    const double target = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
    return target * easeOut((seconds - barDelaySeconds) / barSeconds);
}

bool running(double seconds)
{
    return seconds < barDelaySeconds + barSeconds;
}

} // namespace CelebrationReveal

} // namespace quellora
