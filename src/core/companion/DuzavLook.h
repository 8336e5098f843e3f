#pragma once

#include "core/companion/Duzav.h"
#include "core/companion/DuzavMotion.h"

#include <optional>

namespace quellora::companion {

// Everything the drawing derives from the record, a canvas and t before it
// paints a shape; computed afresh for every picture, never stored.
struct DuzavLook {
    const Duzav::Form* form = nullptr;
    double R = 0;
    design::Point centre;
    bool moving = false;
    std::optional<Beat> beat;
    // The gaze offset handed to the face, already scaled by its factor.
    design::Point look;
    Duzav::Face face = Duzav::Face::open;
    Duzav::Palette palette{};
    std::uint32_t glowColour = 0;
    double glowStrength = 0;
    double crestDroop = 0;
    // Length factor of petals, rays and crest.
    double energy = 1;
    // Asleep or wilted: no flare, no twinkles.
    bool dormant = false;
    bool sleepLetters = false;
};

// `t` is the caller's time (the fixed time, the clock, or 0 for a still).
DuzavLook deriveLook(const Duzav& duzav, double width, double height, double t);

// The face and crest droop a mood asks for, before wilting and the beat.
struct MoodLook {
    Duzav::Face face;
    double crestDroop;
    double gazeFactor; // 0: the mood does not follow the gaze
};
MoodLook moodLook(DuzavMood mood, Duzav::Face natural);

} // namespace quellora::companion
