/*
 * Turns t into the opacities, scales and places of one frame, with a separate method for each
 * layer of the picture. Nothing is kept between calls, so frames can be asked for in any order.
 * Most values come from ramp over a time window, clamped by smooth or unit, so a moment outside
 * the window takes the value at its nearer end. The headline and the reveal take their place from
 * layout and so follow the picture's size.
 */
#include "core/companion/EvolutionFrame.h"

#include "core/companion/EvolutionTimeline.h"
#include "core/model/Garden.h"

#include <algorithm>
#include <cmath>

namespace quellora {

using EvolutionTimeline::ramp;
using EvolutionTimeline::smooth;
using EvolutionTimeline::unit;

namespace {

// From here the new silhouette holds and the flicker's motion stops.
constexpr double snapAt = 7.6;

} // namespace

// A 1440 × 900 picture puts the centre at (720, 387) with a body of 414; the shorter side sets the
// body.
EvolutionFrame::Layout EvolutionFrame::layout(design::Size size)
{
    return {{0.5 * size.width, 0.43 * size.height}, 0.46 * std::min(size.width, size.height)};
}

// Darkens to 0.86 by 1.4 s, then eases back to 0.52 between 8.2 and 10.6 s.
double EvolutionFrame::dimmer() const
{
    return 0.86 * smooth(ramp(t, 0, 1.4)) - 0.34 * smooth(ramp(t, 8.2, 10.6));
}

double EvolutionFrame::swapBump() const
{
    // Negated so that a t that is not a number gives no kick either.
    if (!(t < snapAt))
        return 0;
    const auto& swaps = EvolutionTimeline::swapTimes();
    // The swap times increase, so the first match from the back is the latest swap; before the
    // first one there is none.
    const auto latest = std::find_if(swaps.rbegin(), swaps.rend(), [this](double swap) { return swap <= t; });
    if (latest == swaps.rend())
        return 0;
    return 0.07 * std::exp(-14 * (t - *latest));
}

design::Point EvolutionFrame::tremble() const
{
    // Builds from nothing at 5.6 s to 3.5 points just before 7.6 s, then stops dead.
    const double amplitude = t >= snapAt ? 0 : 3.5 * unit((t - 5.6) / 2);
    return {amplitude * std::sin(71 * t), 0.6 * amplitude * std::cos(53 * t)};
}

double EvolutionFrame::flash() const
{
    // The sheet is fully white from 7.72 to 7.95 s, which hides companion() changing from Morph to
    // NewForm at 7.95 s.
    if (t < 7.95)
        return smooth(ramp(t, 7.42, 7.72));
    return 1 - smooth(ramp(t, 7.95, 8.9));
}

std::variant<EvolutionFrame::Morph, EvolutionFrame::NewForm> EvolutionFrame::companion() const
{
    if (t < newFormAt) {
        const double glow = unit(ramp(t, 1.6, 2.8));
        const double weight = EvolutionTimeline::newWeight(t);
        Morph morph;
        morph.glow = glow;
        morph.oldColourOpacity = 1 - glow;
        morph.oldSilhouetteOpacity = glow * (1 - weight);
        morph.oldSilhouetteScale = 1 - 0.12 * unit(ramp(t, 3, 3.6));
        // Needs no factor of glow: the weight stays 0 until after 3 s, and glow is full from 2.8
        // s.
        morph.newSilhouetteOpacity = weight;
        morph.scale = 1 + swapBump();
        morph.whiteShadowOpacity = 0.9 * glow;
        morph.goldShadowOpacity = 0.65 * glow;
        return morph;
    }
    const double since = t - newFormAt;
    NewForm form;
    form.brightness = 1 - unit(since / 1.1);
    // A damped spring: 1.3 at first, about 0.94 after 0.37 s, then settling on 1.
    form.scale = 1 + 0.3 * std::exp(-4.2 * since) * std::cos(8.5 * since);
    form.goldShadowOpacity = 0.75 - 0.45 * unit((since - 0.5) / 2.5);
    return form;
}

EvolutionFrame::Headline EvolutionFrame::headline(design::Size size) const
{
    const Layout place = layout(size);
    const auto length = static_cast<double>(headlineText.size());
    Headline headline;
    // Rounds down, so a character appears once its full share of time has passed: halfway, at 1.05
    // s, 14 of the 29 show.
    headline.shownCharacters = static_cast<int>(std::floor(length * unit(ramp(t, 0.5, 1.6))));
    headline.opacity = smooth(ramp(t, 0.4, 0.7)) * (1 - smooth(ramp(t, 7.2, 7.5)));
    headline.centre = {0.5 * size.width, place.centre.y + 0.72 * place.body};
    return headline;
}

EvolutionFrame::Reveal EvolutionFrame::reveal(design::Size size) const
{
    const Layout place = layout(size);
    const double rise = smooth(ramp(t, 8.5, 9.2));
    Reveal reveal;
    // Stages outside 0...7 take the nearest stage's name; the count still
    // shows the number asked for.
    reveal.stageName = Garden::stageName(toStage);
    reveal.stageNumber = toStage + 1;
    reveal.opacity = rise;
    reveal.drop = 14 * (1 - rise);
    reveal.clickOpacity = 0.45 * smooth(ramp(t, 9.4, 10.0));
    reveal.centre = {0.5 * size.width, place.centre.y + 0.72 * place.body + 40};
    return reveal;
}

} // namespace quellora
