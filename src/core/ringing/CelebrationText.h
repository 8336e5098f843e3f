#pragma once

#include <string>
#include <string_view>

namespace quellora {

struct WeatherInfo;

// The words of the good-morning screen and the timing of its reveal.
namespace CelebrationText {

inline constexpr std::string_view greeting = "Good morning!";
inline constexpr std::string_view startButton = "Start my day";
// The date line's pattern: full weekday, full month, day without a leading zero.
inline constexpr std::string_view datePattern = "EEEE, MMMM d";

// "Evolved into Orbit!"; stages outside 0...7 take the nearest stage's name.
std::string evolvedLine(int newStage);
// "12-day streak".
std::string streakLine(int streak);
// The one-row weather summary: "22°  ·  Partly cloudy".
std::string weatherLine(const WeatherInfo& weather, bool fahrenheit);

} // namespace CelebrationText

// The reveal after the screen appears: header, weather card and button fade
// in over 0.5 s (ease-out) while the header rises 12 points; the progress
// bar fills from empty over 1.0 s (ease-out) after a 0.3 s pause.
namespace CelebrationReveal {

inline constexpr double contentSeconds = 0.5;
inline constexpr double barDelaySeconds = 0.3;
inline constexpr double barSeconds = 1.0;
inline constexpr double headerDrop = 12;

// 0 ... 1 at `seconds` after the screen appeared.
double content(double seconds);
// The bar's value, heading for `progress` (held inside 0...1).
double bar(double seconds, double progress);
// Whether the reveal still moves at `seconds`.
bool running(double seconds);

} // namespace CelebrationReveal

} // namespace quellora
