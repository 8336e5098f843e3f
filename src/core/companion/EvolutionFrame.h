#pragma once

#include "core/design/Geometry.h"

#include <string_view>
#include <variant>

namespace quellora {

// One picture of the companion's evolution scene as a pure function of the two
// stages and t, the seconds since the scene began (negative before it, and
// past its end). Whoever shows it supplies t; equal values draw equal frames.
struct EvolutionFrame {
    int fromStage = 0;
    int toStage = 0;
    double t = 0;

    // The player ends the scene here.
    static constexpr double duration = 11.5;
    // A click ends the scene early only after "Click to continue" shows.
    static constexpr double clickableAfter = 9.4;
    // The companion turns from the flickering silhouettes into its new form.
    static constexpr double newFormAt = 7.95;
    static constexpr std::string_view headlineText = "What? Your Duzav is evolving!";

    // Where the companion stands in a frame and how big it is drawn.
    struct Layout {
        design::Point centre;
        double body = 0;
    };
    static Layout layout(design::Size size);

    // Opacity of the black over everything behind the light.
    double dimmer() const;
    // The short kick to the companion's scale at each swap.
    double swapBump() const;
    // The companion's shake, in points.
    design::Point tremble() const;
    // Opacity of the white sheet over everything.
    double flash() const;

    // The companion while it flickers between its old and new silhouettes,
    // back to front: the old form in colour, the old and the new silhouette.
    struct Morph {
        double glow = 0;
        double oldColourOpacity = 1;
        double oldSilhouetteOpacity = 0;
        double oldSilhouetteScale = 1;
        double newSilhouetteOpacity = 0;
        double newSilhouetteScale = 1.14;
        double scale = 1;
        double whiteShadowOpacity = 0; // radius 6
        double goldShadowOpacity = 0;  // radius 30
    };
    // The new form in colour, springing out of the flash.
    struct NewForm {
        double brightness = 0; // added to every colour channel
        double scale = 1;
        double goldShadowOpacity = 0; // radius 40
    };
    std::variant<Morph, NewForm> companion() const;

    // The typed question over the flicker.
    struct Headline {
        int shownCharacters = 0;
        double opacity = 0;
        design::Point centre;
    };
    Headline headline(design::Size size) const;

    // The texts naming the stage reached.
    struct Reveal {
        std::string_view stageName;
        int stageNumber = 1; // counted from 1
        double opacity = 0;
        double drop = 0; // points below its resting place
        double clickOpacity = 0;
        design::Point centre;
    };
    Reveal reveal(design::Size size) const;
    static constexpr int stageTotal = 8;
};

} // namespace quellora
