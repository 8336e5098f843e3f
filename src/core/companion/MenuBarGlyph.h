#pragma once

#include "core/companion/MenuBarMood.h"

#include <array>

namespace quellora::companion {

// The tray glyph's own proportions: a small monochrome companion 18 points
// high. Lengths in points; n, L, S and w describe the rays (L, S and w in
// body radii).
struct MenuBarGlyph {
    double r = 0; // body radius
    double y = 0; // body centre from the top edge
    int n = 0;
    double L = 0;
    double S = 0;
    double w = 0;
};

inline constexpr std::array<MenuBarGlyph, 8> menuBarGlyphs = {{
    {5.8, 11.2, 0, 0, 0, 0.2},
    {4.3, 9.5, 0, 0, 0, 0.2},
    {4.1, 11.6, 0, 0, 0, 0.2},
    {4.0, 10.2, 0, 0, 0, 0.2},
    {4.5, 9.15, 8, 0.8, 0.8, 0.22},
    {4.3, 9.15, 12, 0.86, 0.56, 0.18},
    {4.2, 9.15, 16, 0.9, 0.5, 0.15},
    {3.9, 9.2, 16, 1.05, 0.6, 0.16},
}};

inline constexpr double menuBarGlyphHeight = 18;

// Crest droop and ray length factor of each mood.
struct MenuBarMoodFactors {
    double droop = 0;
    double rays = 1;
};

inline constexpr MenuBarMoodFactors menuBarMoodFactors(MenuBarMood mood)
{
    switch (mood) {
    case MenuBarMood::awake: return {0.0, 1.0};
    case MenuBarMood::asleep: return {0.9, 0.72};
    case MenuBarMood::wilted: return {1.0, 0.72};
    }
    return {0.0, 1.0};
}

// Only the orbit stage needs room for its ring; the test is on the raw stage.
inline constexpr double menuBarGlyphWidth(int stage)
{
    return stage == 3 ? 22 : 18;
}

} // namespace quellora::companion
