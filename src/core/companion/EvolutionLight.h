#pragma once

#include "core/design/Geometry.h"

#include <array>
#include <optional>
#include <vector>

// The light of the evolution scene as shapes at time t: what to draw, not how.
// Every ray, mote and spark takes its fixed traits from a hash of its index,
// so no particle state is kept and a moment drawn twice is identical.
namespace quellora::EvolutionLight {

// fract(sin(12.9898·n)·43758.5453): a fixed pseudo-random value in 0...1.
double hash(int n);
// The trait on `channel` of item `index` of a family.
inline double trait(int index, int channel)
{
    return hash(127 * index + 311 * channel);
}

// Behind the companion: 16 turning light wedges from the centre, each filled
// with a radial gradient from the centre out to `gradientRadius`.
struct Ray {
    design::Point tip1;
    design::Point tip2;
    double alpha = 0;
};
struct Rays {
    double strength = 0;
    double gradientRadius = 0;
    std::vector<Ray> rays; // empty when too faint to draw
};
Rays rays(double t, design::Point centre, design::Size size);

// Behind the companion: glowing motes spiralling in towards it.
struct Mote {
    design::Point position;
    double radius = 0; // of the core; the glow reaches 3 × radius
    double alpha = 0;
    bool white = false; // else gold
};
std::vector<Mote> motes(double t, design::Point centre, design::Size size);

// A stroked circle around the centre.
struct Ring {
    double radius = 0;
    double opacity = 0;
    double lineWidth = 0;
};
// In front: a fading ring for each of the latest swaps, oldest first.
std::vector<Ring> ripples(double t, double body);
// In front: the ring running out of the flash.
std::optional<Ring> shockRing(double t, design::Size size);

// In front: the burst of falling star sparks.
struct Spark {
    design::Point position;
    double radius = 0;
    double spin = 0;
    double opacity = 0;
    bool white = false; // else gold
};
std::vector<Spark> sparks(double t, design::Point centre, double body);

// The eight vertices of a four-pointed star: outer at `radius` for even
// indices, inner at 0.32 × radius, starting at angle `spin` (0: pointing right).
std::array<design::Point, 8> starVertices(design::Point centre, double radius, double spin);

} // namespace quellora::EvolutionLight
