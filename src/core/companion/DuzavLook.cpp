/*
 * Resolves a record, a canvas and a time into the values a picture is painted from. Size and idle
 * beat come first, because the gaze, the hop and the face depend on them. Wilting then overrides
 * mood and beat, while the other branch layers mood, beat, daylight and sleep in that order. The
 * result points into the shared form table and owns no form of its own.
 */
#include "core/companion/DuzavLook.h"

#include <cmath>
#include <numbers>

namespace quellora::companion {

MoodLook moodLook(DuzavMood mood, Duzav::Face natural)
{
    using Face = Duzav::Face;
    switch (mood) {
    case DuzavMood::natural: return {natural, 0, 0};
    case DuzavMood::asleep: return {Face::asleep, 0.9, 0};
    case DuzavMood::waking: return {Face::yawn, 0.45, 0};
    case DuzavMood::happy: return {Face::happy, 0, 0};
    case DuzavMood::unimpressed: return {Face::side, 0.3, 0};
    case DuzavMood::watching: return {Face::watch, 0, 2.2};
    case DuzavMood::proud: return {Face::proud, 0, 0};
    case DuzavMood::sigh: return {Face::sigh, 0.55, 2.2};
    }
    // Reached only by a value outside the enumerators, which is treated as natural.
    return {natural, 0, 0};
}

DuzavLook deriveLook(const Duzav& duzav, double width, double height, double t)
{
    DuzavLook look;
    const Duzav::Form& form = duzav.form();
    look.form = &form;
    look.moving = duzav.moving();
    look.R = duzav.bodyRadius(width, height);
    if (look.moving)
        look.R *= breathing(t);

    // The beat belongs to the natural mood alone; in every other case it stays empty and the mood
    // decides the face.
    if (look.moving && duzav.lively && !duzav.wilted && duzav.mood == DuzavMood::natural)
        look.beat = beat(form.natural, duzav.drowsy, t);

    const MoodLook mood = moodLook(duzav.mood, form.natural);
    double gazeFactor = 0;
    // Open eyes during the beat follow the gaze at full strength, although the natural mood's own
    // factor is 0. The callback is asked only when a factor is above 0.
    if (look.beat && look.beat->eyesOpen)
        gazeFactor = 1.0;
    else if (look.moving && !duzav.wilted && mood.gazeFactor > 0)
        gazeFactor = mood.gazeFactor;
    if (gazeFactor > 0 && duzav.gaze) {
        const design::Point gaze = duzav.gaze();
        // A gaze that is not a number would carry into every coordinate.
        if (std::isfinite(gaze.x) && std::isfinite(gaze.y))
            look.look = {gaze.x * gazeFactor, gaze.y * gazeFactor};
    }

    const double hop = look.beat ? look.beat->hop : 0;
    // y grows downwards, so a hop is subtracted: 0.13 at R = 50 lifts the centre by 6.5.
    look.centre = {width / 2, height / 2 - hop * look.R};

    if (duzav.wilted) {
        look.face = Duzav::Face::wilted;
        look.palette = Duzav::ash;
        look.glowColour = 0xAAA096;
        look.glowStrength = 0.08;
        look.crestDroop = 1.0;
        look.energy = 0.72;
        look.dormant = true;
    } else {
        look.face = mood.face;
        look.crestDroop = mood.crestDroop;
        if (duzav.mood == DuzavMood::natural && look.beat) {
            look.face = look.beat->face;
            look.crestDroop = look.face == Duzav::Face::yawn ? 0.45 : 0;
        }
        const bool asleep = duzav.mood == DuzavMood::asleep;
        look.palette = asleep && !duzav.daylight ? Duzav::ember : form.palette;
        look.glowColour = form.glow;
        look.glowStrength = form.halo + 0.24;
        // At a halo of 0.2 the strength rises from 0.44 to 0.66 in daylight. A sleeper is left out
        // and gets its fixed 0.12 below, keeping the form's glow colour.
        if (duzav.daylight && !asleep) {
            look.glowStrength = (form.halo + 0.24) * 1.5;
            look.glowColour = 0xFFF6DC;
        }
        if (asleep) {
            look.glowStrength = 0.12;
            look.dormant = true;
            look.sleepLetters = true;
            if (!duzav.daylight)
                look.energy = 0.72;
        }
    }
    // Added after both branches, so the crest of a wilted companion sways too, between 0.95 and
    // 1.05.
    if (look.moving)
        look.crestDroop += 0.05 * std::sin(2 * std::numbers::pi * t / 3.1);
    return look;
}

} // namespace quellora::companion
