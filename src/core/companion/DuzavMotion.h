#pragma once

#include "core/companion/Duzav.h"
#include "core/ports/Clock.h"

#include <optional>
#include <vector>

namespace quellora::companion {

// The companion's own motions, each a function of the time t in seconds alone,
// so every companion on screen moves in phase.

// The companion's time value for a moment: seconds since 1 January 2001,
// 00:00:00 UTC, the epoch every clock-following picture shares.
double referenceSeconds(TimePoint moment);

// The idle beat: a lively companion in the natural mood changes its face and
// hops now and then on a 13 s cycle. hop is in body radii.
struct Beat {
    Duzav::Face face = Duzav::Face::open;
    bool eyesOpen = true;
    double hop = 0;
    bool operator==(const Beat&) const = default;
};
Beat beat(Duzav::Face natural, bool drowsy, double t);

// 1 for open eyes, 0.1 during a blink; a still picture (no t) never blinks.
double eyeOpenness(std::optional<double> t);

// The factor on the body radius while the picture moves.
double breathing(double t);
// 1 when not moving.
double flarePulse(double t, bool moving);
double petalPulse(double t, double phase, bool moving);
// How far the stage-2 halo ring bobs, in ring radii; none at t = 0.
double haloBob(double t);
double twinkleOpacity(int index, double t, bool moving);

// One rising "z" of an asleep companion, j = 0 or 1; offsets in body radii
// from the body centre, size before its 6-point minimum.
struct SleepLetter {
    double opacity = 0;
    double dx = 0;
    double dy = 0;
    double size = 0;
};
SleepLetter sleepLetter(int j, double t, bool moving);

// One rider placed on its orbit: centre and outer radius in points.
struct RiderPlacement {
    design::Point centre;
    double radius = 0;
    bool star = false;
    bool operator==(const RiderPlacement&) const = default;
};

// The orbit ellipses are turned by this angle (the right end raised).
inline constexpr double orbitTilt = -0.32;

double riderAngle(const Duzav::Rider& rider, int index, double t);
// The point of the orbit (semi-axes a, b about c) at parametric angle theta,
// turned with the orbit.
design::Point orbitPoint(design::Point c, double a, double b, double theta);
// The form's riders for a body of radius R at c, travelled to time t.
std::vector<RiderPlacement> placeRiders(const Duzav::Form& form, double R, design::Point c, double t);
// What the whole drawing would paint for the riders of `duzav` in a canvas of
// w x h at t, computed on its own for the live form's rider layer: breathing
// always, the beat's hop when lively in the natural mood; empty when wilted.
std::vector<RiderPlacement> riderPlacements(const Duzav& duzav, double width, double height, double t);

} // namespace quellora::companion
