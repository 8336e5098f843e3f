/*
 * Computes the companion's movements as pure functions of time, with no state kept between frames,
 * so any moment can be drawn on its own. Cycles come from sines and remainders of t, each with its
 * own period. Rider placement chains the rest: an angle from the time, a point on the tilted
 * ellipse, then a centre and radius scaled by the body.
 */
#include "core/companion/DuzavMotion.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <numbers>

namespace quellora::companion {

namespace {

using std::numbers::pi;

bool within(double x, double from, double to)
{
    // The end is excluded, so spans that touch never both match.
    return x >= from && x < to;
}

} // namespace

double referenceSeconds(TimePoint moment)
{
    constexpr std::int64_t referenceEpochMillis = 978'307'200'000;
    // The subtraction is done in whole milliseconds before the conversion to double, which keeps
    // large epoch values exact up to that point.
    return static_cast<double>(moment.time_since_epoch().count() - referenceEpochMillis) / 1000.0;
}

Beat beat(Duzav::Face natural, bool drowsy, double t)
{
    using Face = Duzav::Face;
    const double x = std::fmod(t, 13.0);
    // These two faces keep their eyes closed from 5.0 to 12.2 s of each cycle and never hop.
    if (natural == Face::newborn || natural == Face::serene) {
        if (within(x, 5.0, 12.2))
            return {drowsy ? Face::yawn : natural, false, 0};
        return {Face::open, true, 0};
    }
    const Face resting = natural == Face::curious ? Face::curious : (natural == Face::calm ? Face::calm : Face::open);
    if (within(x, 8.6, 11.4)) {
        if (drowsy)
            return {Face::yawn, false, 0};
        // One half sine over the first 0.45 s: the hop starts at 0, peaks at 0.13 at x = 8.825 and
        // lands at 9.05. The min then holds the sine at its end, so the happy face stays on the
        // ground until 11.4.
        return {Face::happy, false, 0.13 * std::sin(pi * std::min(x - 8.6, 0.45) / 0.45)};
    }
    return {resting, true, 0};
}

double eyeOpenness(std::optional<double> t)
{
    if (!t)
        return 1;
    const double a = std::fmod(*t, 3.7);
    const double b = std::fmod(*t, 5.3);
    const double c = std::fmod(*t, 11.0);
    // Three unequal periods keep the blinks from looking regular; the 11 s one closes the eyes
    // twice in quick succession.
    const bool blink = within(a, 1.9, 2.02) || within(b, 4.1, 4.22) || within(c, 6.0, 6.12) || within(c, 6.28, 6.4);
    return blink ? 0.1 : 1;
}

double breathing(double t)
{
    return 1 + 0.02 * std::sin(2 * pi * t / 3.5);
}

double flarePulse(double t, bool moving)
{
    return moving ? 0.88 + 0.12 * std::sin(2 * pi * t / 4) : 1;
}

double petalPulse(double t, double phase, bool moving)
{
    return moving ? 1 + 0.05 * std::sin(2 * pi * t / 2.8 + phase) : 1;
}

double haloBob(double t)
{
    return t != 0 ? 0.05 * std::sin(2 * pi * t / 3) : 0;
}

double twinkleOpacity(int index, double t, bool moving)
{
    return moving ? 0.55 + 0.45 * std::abs(std::sin(pi * (0.5 * t + 0.18 * index))) : 0.85;
}

SleepLetter sleepLetter(int j, double t, bool moving)
{
    double p = 0.4;
    if (moving) {
        // p runs from 0 to 1 in about 3.3 s, and the second letter is half a cycle ahead. The
        // opacity sine is 0 at both ends, which hides the jump back to the start.
        const double raw = 0.3 * t + 0.5 * j;
        p = raw - std::floor(raw);
    }
    SleepLetter letter;
    letter.opacity = moving ? 0.78 * std::sin(pi * p) : 0.624;
    letter.dx = 1.1 + 0.38 * j + 0.12 * p;
    letter.dy = -(0.9 + 0.5 * j) - 0.25 * p;
    letter.size = 0.36 + 0.14 * j;
    return letter;
}

double riderAngle(const Duzav::Rider& rider, int index, double t)
{
    // Outer orbits and later riders turn more slowly: index 1 on orbit 1 takes 24 + 9 + 3 = 36 s.
    // The index must be the rider's position in the form, or its speed changes.
    return 2 * pi * t / (24.0 + 9.0 * rider.orbit + 3.0 * index) + rider.at;
}

design::Point orbitPoint(design::Point c, double a, double b, double theta)
{
    const double cosTilt = std::cos(-orbitTilt);
    const double sinTilt = std::sin(-orbitTilt);
    // At theta 0 with a = 100 the point lies about 95 to the right and 31 above the centre.
    return {c.x + a * std::cos(theta) * cosTilt + b * std::sin(theta) * sinTilt,
            c.y - a * std::cos(theta) * sinTilt + b * std::sin(theta) * cosTilt};
}

std::vector<RiderPlacement> placeRiders(const Duzav::Form& form, double R, design::Point c, double t)
{
    std::vector<RiderPlacement> placed;
    placed.reserve(form.riders.size());
    for (std::size_t i = 0; i < form.riders.size(); ++i) {
        const Duzav::Rider& rider = form.riders[i];
        // at() throws when a rider names an orbit its form does not have.
        const Duzav::Orbit& orbit = form.orbits.at(static_cast<std::size_t>(rider.orbit));
        const double a = orbit.radius * R;
        const double theta = riderAngle(rider, static_cast<int>(i), t);
        placed.push_back({orbitPoint(c, a, orbit.flatten * a, theta), rider.size * R, rider.star});
    }
    return placed;
}

std::vector<RiderPlacement> riderPlacements(const Duzav& duzav, double width, double height, double t)
{
    if (!duzav.movesRiders())
        return {};
    // Repeats the radius and hop of deriveLook for a moving picture; a change to one must be made
    // in the other, or the riders drift off the body.
    const double R = duzav.bodyRadius(width, height) * breathing(t);
    const double hop = duzav.lively && duzav.mood == DuzavMood::natural ? beat(duzav.form().natural, duzav.drowsy, t).hop : 0;
    return placeRiders(duzav.form(), R, {width / 2, height / 2 - hop * R}, t);
}

} // namespace quellora::companion
