/*
 * Holds the table of stage forms and turns a stage number into a row and a canvas into a body
 * radius. The table is built on the first call to forms() and shared from then on, so references
 * into it stay valid. Every lookup here goes through row(), whose clamping keeps stage numbers
 * such as -3 or 9 inside both the table and the reach array.
 */
#include "core/companion/Duzav.h"

#include <algorithm>
#include <cmath>

namespace quellora {

namespace {

using Face = Duzav::Face;
using Form = Duzav::Form;
using Rays = Duzav::Rays;

// The values are positional and follow the member order of Form, so a field added or moved there
// must be matched in every row. A rider's first number indexes the orbits of its own row: in
// forms[5] the rider {1, 3.6, ...} travels on the orbit of radius 2.5.
std::array<Form, Duzav::stageCount> makeForms()
{
    constexpr std::uint32_t warmGlow = 0xFF963C;
    constexpr std::uint32_t amberGlow = 0xFF913A;
    std::array<Form, Duzav::stageCount> forms;
    forms[0] = {0.2, Duzav::warm, warmGlow, 0, 1.0, 0.4, std::nullopt, std::nullopt, {}, {}, 0, false, Face::newborn};
    forms[1] = {0.215, Duzav::warm, warmGlow, 0, 1.0, 0.4, std::nullopt, std::nullopt, {}, {}, 0, false, Face::curious};
    forms[2] = {0.23, Duzav::warm, warmGlow, 0, 1.0, 0.4, std::nullopt, 0.5, {}, {}, 0, false, Face::open};
    forms[3] = {0.245, Duzav::warm, warmGlow, 0, 1.0, 0.4, std::nullopt, 0.52,
                {{1.8, 0.3}}, {{0, 0.35, true, 0.2}}, 0, false, Face::open};
    forms[4] = {0.26, Duzav::warm, warmGlow, 0, 1.0, 0.45, Rays{8, 0.5, 0.5, 0.19}, std::nullopt,
                {{2.0, 0.3}}, {{0, 0.35, true, 0.18}}, 1, false, Face::happy};
    forms[5] = {0.275, Duzav::gold, warmGlow, 0.16, 0.92, 0.32, Rays{12, 0.68, 0.46, 0.165}, std::nullopt,
                {{2.05, 0.3}, {2.5, 0.31}}, {{0, 0.35, true, 0.15}, {1, 3.6, false, 0.05}}, 2, false, Face::open};
    forms[6] = {0.295, Duzav::amber, amberGlow, 0.2, 0.84, 0.22, Rays{16, 0.82, 0.54, 0.13}, std::nullopt,
                {{2.1, 0.3}, {2.5, 0.31}},
                {{0, 0.35, true, 0.13}, {1, 3.6, true, 0.11}, {1, 5.7, false, 0.04}}, 2, false, Face::serene};
    forms[7] = {0.32, Duzav::amber, amberGlow, 0.32, 0.8, 0.2, Rays{16, 1.0, 0.64, 0.125}, std::nullopt,
                {{2.15, 0.3}, {2.5, 0.31}, {2.85, 0.32}},
                {{0, 0.35, true, 0.12}, {1, 3.6, true, 0.1}, {2, 2.6, true, 0.11}, {2, 5.8, false, 0.035}}, 3, true,
                Face::calm};
    return forms;
}

} // namespace

const std::array<Duzav::Form, Duzav::stageCount>& Duzav::forms()
{
    static const std::array<Form, stageCount> table = makeForms();
    return table;
}

int Duzav::row(int stage)
{
    return std::clamp(stage, 0, stageCount - 1);
}

bool Duzav::movesRiders() const
{
    return !wilted && !form().riders.empty();
}

double Duzav::bodyRadius(double width, double height) const
{
    const double shorter = std::min(width, height);
    // A collapsed or nonsensical canvas draws nothing rather than a negative
    // or undefined radius.
    if (!(shorter > 0) || !std::isfinite(shorter))
        return 0;
    const double half = shorter / 2;
    // When filling, the radius is chosen so that the whole figure, not the body, spans 95% of the
    // half side. A 200 by 200 canvas at stage 0 gives 100 * 0.95 / 2.2, about 43.2, against 100 *
    // 0.2 = 20 otherwise. The 2% that breathing adds still fits in the remaining 5%.
    return half * (fills ? 0.95 / reach[static_cast<std::size_t>(row(stage))] : form().size);
}

} // namespace quellora
