#pragma once

#include "core/design/Geometry.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace quellora {

// How the companion looks at the caller's wish; the drawing never changes it.
enum class DuzavMood : std::uint8_t { natural, asleep, waking, happy, unimpressed, watching, proud, sigh };

// The companion "Duzav" as every caller describes it: the stage, mood and
// flags from which the drawing derives each shape. A plain value; equal
// records drawn at the same time give the same picture.
struct Duzav {
    // Which layers to draw; only the live layered form asks for less than all.
    enum class Part : std::uint8_t { all, back, riders, front };

    enum class Face : std::uint8_t {
        newborn, curious, open, happy, proud, serene, calm, asleep, yawn, side, watch, sigh, wilted
    };

    // The ring of alternating long and short rays; lengths in body radii.
    struct Rays {
        int count = 0;
        double longLength = 0;
        double shortLength = 0;
        double width = 0;
    };

    struct Orbit {
        double radius = 0;  // semi-major axis in body radii
        double flatten = 0; // minor / major
    };

    struct Rider {
        int orbit = 0;
        double at = 0; // starting angle, radians
        bool star = false;
        double size = 0; // body radii
    };

    using Palette = std::array<std::uint32_t, 4>; // 0xRRGGBB, light to dark

    // One stage's form.
    struct Form {
        double size = 0;
        Palette palette{};
        std::uint32_t glow = 0;
        double halo = 0;
        double face = 1;
        double cheeks = 0;
        std::optional<Rays> rays;
        std::optional<double> side;
        std::vector<Orbit> orbits;
        std::vector<Rider> riders;
        int twinkles = 0;
        bool flare = false;
        Face natural = Face::newborn;
    };

    struct TwinkleSpot {
        double x = 0;
        double y = 0;
        double size = 0;
    };

    int stage = 0;
    bool wilted = false;
    DuzavMood mood = DuzavMood::natural;
    bool fills = false;
    bool animated = false;
    double frameRate = 30;
    bool lively = false;
    bool daylight = false;
    bool drowsy = false;
    // Where the companion looks, per unit of the vector; asked at most once
    // per drawing and only while the face follows it.
    std::function<design::Point()> gaze;
    std::optional<double> time;
    bool silhouette = false;
    bool bare = false;
    Part part = Part::all;

    static constexpr int stageCount = 8;
    // The extent of each stage's whole figure, in body radii.
    static constexpr std::array<double, stageCount> reach = {2.2, 2.2, 2.2, 2.2, 2.8, 2.8, 2.8, 3.1};
    static constexpr std::array<TwinkleSpot, 3> twinkleSpots = {{{-2.1, -1.7, 0.16}, {2.2, -1.5, 0.11}, {2.0, 1.8, 0.12}}};
    // Eyes and mouth lines.
    static constexpr std::uint32_t ink = 0x4A2412;

    static constexpr Palette warm = {0xFFF9E0, 0xFFDD8F, 0xFFA64D, 0xF07F2E};
    static constexpr Palette gold = {0xFFFCEA, 0xFFE490, 0xFFB84A, 0xF5902E};
    static constexpr Palette amber = {0xFFF5D6, 0xFFD27C, 0xFC9F3F, 0xEC7A26};
    static constexpr Palette ember = {0xFFE7C2, 0xF3B477, 0xD4803F, 0xA95C2A};
    static constexpr Palette ash = {0xECE6DC, 0xC2B8AA, 0x93887B, 0x6F665C};

    // The eight stage forms, built once.
    static const std::array<Form, stageCount>& forms();
    // The form row of any stage number: below 0 the seed's, above 7 the last.
    static int row(int stage);
    const Form& form() const { return forms()[static_cast<std::size_t>(row(stage))]; }

    // The picture follows a time value.
    bool moving() const { return animated || time.has_value(); }
    // Has riders that travel; the live form runs its fast pacer only then.
    bool movesRiders() const;
    // Body radius in a canvas of w x h before breathing; 0 for an empty canvas.
    double bodyRadius(double width, double height) const;
};

} // namespace quellora
