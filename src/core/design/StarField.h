#pragma once

#include <cstdint>

namespace quellora::design {

// The multiplicative congruential generator of the star field
// (next = previous * 16807 mod 2^31-1). It always starts from the same seed,
// so the stars are the same on every paint and at every size.
class StarSequence {
public:
    static constexpr std::uint64_t modulus = 2147483647;
    static constexpr std::uint64_t seed = 7;

    std::uint64_t next()
    {
        m_state = m_state * 16807 % modulus;
        return m_state;
    }
    double nextUnit() { return static_cast<double>(next()) / static_cast<double>(modulus); }

private:
    std::uint64_t m_state = seed;
};

struct Star {
    double x = 0;       // centre, points from the left
    double y = 0;       // centre, points from the top
    double radius = 0;  // 0.4 ... 1.4 points
    double opacity = 0; // fades towards the bottom
};

inline constexpr int starCount = 150;

// Calls `visit(const Star&)` for each of the 150 stars of a width x height
// canvas, in order; stars fill the upper 80 % of it. Nothing is allocated.
template <typename Visitor>
void forEachStar(double width, double height, Visitor&& visit)
{
    StarSequence sequence;
    for (int i = 0; i < starCount; ++i) {
        const double a = sequence.nextUnit();
        const double b = sequence.nextUnit();
        const double c = sequence.nextUnit();
        const double d = sequence.nextUnit();
        Star star;
        star.y = a * height * 0.8;
        star.radius = 0.4 + b;
        star.opacity = (0.25 + 0.55 * c) * (height > 0 ? 1.0 - star.y / height : 1.0);
        star.x = d * width;
        visit(static_cast<const Star&>(star));
    }
}

// The opacity of the whole star layer for a dawn glow level: full at night,
// gone from glow 1/2.2 on.
double starLayerOpacity(double glow);

} // namespace quellora::design
