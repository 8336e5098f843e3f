/*
 * Computes the scene's rays, motes, rings and sparks from t, ready to be drawn. Rays, motes and
 * sparks loop over a fixed number of items and vary them through trait, whose channels 1 to 12 are
 * divided among them without overlap; a new trait needs a channel of its own to vary
 * independently. Outside its time window, or when too faint, an effect comes back without shapes.
 * Sizes follow the picture's diagonal or the companion's body, apart from mote and spark radii,
 * line widths and the sparks' fall.
 */
#include "core/companion/EvolutionLight.h"

#include "core/companion/EvolutionTimeline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quellora::EvolutionLight {

using EvolutionTimeline::ramp;
using EvolutionTimeline::smooth;

namespace {

using std::numbers::pi;

double diagonal(design::Size size)
{
    return std::hypot(size.width, size.height);
}

design::Point along(design::Point from, double distance, double angle)
{
    return {from.x + distance * std::cos(angle), from.y + distance * std::sin(angle)};
}

double fraction(double x)
{
    // Rounding down keeps negative input in range too: -0.25 gives 0.75. The sine in hash needs
    // this, as it is negative half the time.
    return x - std::floor(x);
}

} // namespace

double hash(int n)
{
    return fraction(std::sin(12.9898 * static_cast<double>(n)) * 43758.5453);
}

Rays rays(double t, design::Point centre, design::Size size)
{
    double strength = 0.32 * smooth(ramp(t, 2.2, 7.5));
    // The strength jumps to 0.6 here and fades from 8 s on, but max keeps it from sinking below
    // the 0.32 that the first ramp has reached.
    if (t >= 7.6)
        strength = std::max(strength, 0.1 + 0.5 * (1 - smooth(ramp(t, 8, 11.2))));
    const double reach = diagonal(size);
    Rays result{strength, 0.55 * reach, {}};
    if (!(strength > 0.005))
        return result;
    // The squared part starts with zero speed at 3 s, so the turning quickens without a jerk.
    const double turn = 0.16 * t + 0.045 * std::pow(std::max(t - 3, 0.0), 2);
    for (int i = 0; i < 16; ++i) {
        const double angle = i * pi / 8 + turn;
        // At most 0.06 radians to either side, while neighbouring rays lie π/8, about 0.39, apart:
        // the wedges cannot overlap.
        const double halfWidth = 0.035 + 0.025 * trait(i, 9);
        const double alpha = (0.55 + 0.45 * trait(i, 10)) * strength;
        result.rays.push_back({along(centre, reach, angle - halfWidth), along(centre, reach, angle + halfWidth), alpha});
    }
    return result;
}

std::vector<Mote> motes(double t, design::Point centre, design::Size size)
{
    const double visibility = smooth(ramp(t, 1.4, 2.6)) * (1 - smooth(ramp(t, 7.45, 7.7)));
    // Past this test t is above 1.4, so travel is positive and the fmod below cannot turn
    // negative.
    if (!(visibility > 0.005))
        return {};
    const double reach = 0.55 * diagonal(size);
    // The motes speed up once the flicker starts.
    const double travel = (t - 1.4) + 0.45 * std::pow(std::max(t - 3, 0.0), 2);
    std::vector<Mote> result;
    result.reserve(120);
    for (int i = 0; i < 120; ++i) {
        const double start = 2 * pi * trait(i, 1);
        const double speed = 0.25 + 0.35 * trait(i, 2);
        const double phase = trait(i, 3);
        const double depth = 0.55 + 0.45 * trait(i, 4);
        const double size0 = 1.2 + 2.2 * trait(i, 5);
        const bool white = trait(i, 6) > 0.5;
        // Progress through one inward trip, then again from outside.
        const double u = std::fmod(phase + speed * travel / 2.2, 1.0);
        // The full distance at u = 0, about 0.38 of it at u = 0.5 and none at u = 1, so a mote
        // slows as it nears the centre.
        const double distance = depth * reach * std::pow(1 - u, 1.4);
        // Fades in over the first 15% of a trip and out over the last 15%, which hides the jump
        // from the centre back to the outside when u wraps.
        const double alpha = visibility * smooth(u / 0.15) * (1 - smooth((u - 0.85) / 0.15));
        result.push_back({along(centre, distance, start + 2.2 * u), size0 * (1 + u), alpha, white});
    }
    return result;
}

std::vector<Ring> ripples(double t, double body)
{
    if (!(t >= 3 && t < 7.6))
        return {};
    std::vector<double> recent;
    for (double swap : EvolutionTimeline::swapTimes())
        if (swap <= t && t - swap < 0.7)
            recent.push_back(swap);
    // The swap times increase, so dropping from the front keeps the four newest.
    if (recent.size() > 4)
        recent.erase(recent.begin(), recent.end() - 4);
    std::vector<Ring> result;
    for (double swap : recent) {
        const double x = (t - swap) / 0.7;
        // Over 0.7 s a ring grows from 0.32 to 1.22 bodies while it fades out and thins from 3 to
        // 0.6.
        result.push_back({(0.32 + 0.9 * x) * body, 0.42 * (1 - x), 0.6 + 2.4 * (1 - x)});
    }
    return result;
}

std::optional<Ring> shockRing(double t, design::Size size)
{
    // Compared on t itself: the ramp's rounding must not leave a hairline
    // ring at exactly 8.95 s.
    if (!(t > 7.7 && t < 8.95))
        return std::nullopt;
    // The cubic makes the ring burst out and then slow: at half its time it has covered 87.5% of
    // the way.
    const double x = (t - 7.7) / 1.25;
    return Ring{(1 - std::pow(1 - x, 3)) * 0.62 * diagonal(size), 0.75 * (1 - x), 1 + 26 * (1 - x)};
}

std::vector<Spark> sparks(double t, design::Point centre, double body)
{
    const double since = t - 7.9;
    if (!(since > 0 && since < 4))
        return {};
    // The outward push nears its limit quickly while the fall grows with the square of time, so
    // sparks shoot out first and then drop.
    const double spread = 1 - std::exp(-2.6 * since);
    const double fall = 9 * since * since;
    const double shrink = 1 - 0.35 * std::min(since / 3, 1.0);
    std::vector<Spark> result;
    for (int i = 0; i < 72; ++i) {
        // At most 3.2 s, so the sparks have faded before the 4 s limit above cuts them off.
        const double life = 1.4 + 1.8 * trait(i, 11);
        const double speed = 0.4 + 0.6 * trait(i, 8);
        const double angle = 2 * pi * trait(i, 7);
        const double size0 = 3 + 4.5 * trait(i, 12);
        // Full for the first 45% of the life, then fading: a life of 2 s starts to fade at 0.9 s.
        const double visible = 1 - smooth((since - 0.45 * life) / (0.55 * life));
        if (visible <= 0.01)
            continue;
        const double out = (0.22 + 1.7 * speed * spread) * body;
        result.push_back({{centre.x + std::cos(angle) * out, centre.y + std::sin(angle) * out + speed * fall},
                          size0 * shrink,
                          i + 2 * since,
                          (0.6 + 0.4 * std::sin(14 * since + i)) * visible,
                          i % 3 == 0});
    }
    return result;
}

std::array<design::Point, 8> starVertices(design::Point centre, double radius, double spin)
{
    std::array<design::Point, 8> vertices;
    for (int k = 0; k < 8; ++k)
        vertices[static_cast<std::size_t>(k)] = along(centre, k % 2 == 0 ? radius : 0.32 * radius, spin + k * pi / 4);
    return vertices;
}

} // namespace quellora::EvolutionLight
