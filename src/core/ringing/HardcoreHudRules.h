#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace quellora {

// What the wake-up check's HUD shows, from the four values the session
// publishes, and the geometry of its liquid orb.
namespace HardcoreHudRules {

struct Inputs {
    double progress = 0;
    int elapsedSeconds = 0;
    int idleRemainingSeconds = 60;
    bool completed = false;
};

enum class Look { filling, warning, done };

// The alarm is about to ring again: 20 idle seconds or fewer are left.
bool warning(const Inputs& inputs);
Look lookOf(const Inputs& inputs);

std::string title(const Inputs& inputs);
std::string statusLine(const Inputs& inputs);
// The time still to go of the five minutes, "m:ss", never below 0:00.
std::string countdown(int elapsedSeconds);

// The liquid's height in the orb: 0.1 empty, 0.96 full, 1.1 (over the top)
// once done. A progress that is not a number counts as empty.
double orbLevel(double progress, bool done);
// The waves' height in points: higher while the HUD warns.
double waveAmplitude(bool agitated);

struct Point {
    double x = 0;
    double y = 0;
};

// The 29 points of a wave across the rectangle (origin top-left, y down):
// `level` 0 is the bottom, 1 the top.
std::vector<Point> surface(double left, double top, double width, double height, double level, double phase,
                           double amplitude, double cycles);

struct Bubble {
    Point centre;
    double diameter = 0;
    double opacity = 0;
};

// The four rising bubbles at `time` seconds in an orb of `width` × `height`.
std::array<Bubble, 4> bubbles(double time, double level, double width, double height);

// Tells when the warning sound is due: each time the warning comes on,
// except when the HUD first shows already warning.
class WarningBell {
public:
    // Takes the current warning state; true when it just came on.
    bool update(bool warning);

private:
    std::optional<bool> m_last;
};

} // namespace HardcoreHudRules

} // namespace quellora
