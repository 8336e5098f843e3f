/*
 * Builds the content of a ring window: a RingingView given a set of closures that make the screens
 * it hosts. Things live for three different spans. The video player factory and the mission keeper
 * are made once and shared by the views of one factory, the animation driver and the settings are
 * taken anew for each view, and the clock, timers and sounds are only referred to.
 */
#include "app/RingScreenFactory.h"

#include "app/VideoPlayerFactory.h"

#include "core/engine/RingingSession.h"
#include "ui/companion/DuzavView.h"
#include "ui/companion/EvolutionSequenceView.h"
#include "ui/companion/MissionDuzav.h"
#include "ui/companion/SunMark.h"
#include "ui/missions/MissionContainerView.h"
#include "ui/ringing/CelebrationView.h"
#include "ui/ringing/MissionKeeper.h"
#include "ui/ringing/PrayerView.h"
#include "ui/ringing/RingScreenParts.h"
#include "ui/ringing/RingingView.h"

#include <utility>

namespace quellora::app {

namespace {

// The switch has no default, so a compiler can warn when a mood is added; the return after it
// serves a value outside the enumerators.
DuzavMood duzavMood(ringing::CompanionMood mood)
{
    switch (mood) {
    case ringing::CompanionMood::waking: return DuzavMood::waking;
    case ringing::CompanionMood::unimpressed: return DuzavMood::unimpressed;
    case ringing::CompanionMood::happy: return DuzavMood::happy;
    }
    return DuzavMood::waking;
}

// MissionDuzav gets the driver by plain reference, so the shared pointer in this closure is what
// keeps it alive: a copy of the closure has to be held as long as the widget exists. The clock is
// not kept alive by anything here.
ui::CompanionFactory missionCompanion(const Clock& clock, std::shared_ptr<ui::AnimationDriver> animation)
{
    return [&clock, animation](ui::CompanionLookSource look, QWidget* parent) -> QWidget* {
        return new ui::MissionDuzav(clock, *animation, std::move(look), parent);
    };
}

ui::CelebrationFigures celebrationFigures(const Clock& clock, std::shared_ptr<ui::AnimationDriver> animation)
{
    return {
        .companion = [&clock, animation](int stage, bool proud) -> QWidget* {
            // The false is the wilted flag: the celebration figure is shown unwilted at whatever
            // stage it is given.
            return ui::DuzavView::figure(clock, *animation, stage, false, proud ? DuzavMood::proud : DuzavMood::happy);
        },
        .sunMark = [](qreal size) -> QWidget* { return new ui::SunMark(size); },
    };
}

} // namespace

ui::RingViewFactory ringScreenFactory(RingScreenServices services)
{
    // One web engine module for every ring, loaded on the first video ring.
    const VideoPlayerFactory video = videoPlayerFactory();
    // The ring windows are built again when the displays change: the mission
    // in progress goes on in the new ones.
    const auto keeper = std::make_shared<ui::MissionKeeper>();
    return [services = std::move(services), video, keeper](std::shared_ptr<const RingingSession> session,
                                                           const RingScreenLook& look, bool isInteractive) -> QWidget* {
        // This names the clock itself, not a member of the closure, so the parts that capture it
        // by reference stay valid after this call returns.
        const Clock& clock = services.clock;
        // One tick for every companion that moves on this ring's screens; the
        // parts that make them keep it alive.
        const auto animation = std::make_shared<ui::AnimationDriver>();
        ui::RingScreenParts parts;
        // Copies the services, so the settings and growth point functions stay usable without the
        // factory. The references inside the copy still lead to the same timers and sounds.
        parts.missionView = [services, animation](MissionType mission, int difficulty,
                                                  std::function<void(MissionOutcome)> onComplete) -> QWidget* {
            return new ui::MissionContainerView(
                mission, difficulty, std::move(onComplete),
                ui::MissionServices{.timers = services.timers,
                                    .sounds = services.sounds,
                                    .growthPoints = services.growthPoints,
                                    .companion = missionCompanion(services.clock, animation)});
        };
        parts.prayerView = [&clock](std::shared_ptr<const RingingSession> shown, bool interactive) -> QWidget* {
            return new ui::PrayerView(std::move(shown), interactive, clock);
        };
        // Read once per view: a temperature unit changed while this view is up shows only in the
        // next one built. The hour format comes with the look instead.
        const Settings settings = services.settings ? services.settings() : Settings{};
        const ui::CelebrationLook celebrationLook{.use24Hour = look.use24Hour, .fahrenheit = settings.useFahrenheit};
        parts.celebrationView = [&clock, celebrationLook,
                                 animation](std::shared_ptr<const RingingSession> shown) -> QWidget* {
            return new ui::CelebrationView(std::move(shown), clock, celebrationLook,
                                           celebrationFigures(clock, animation));
        };
        parts.companionFigure = [&clock, animation](const ui::RingScreenParts::Companion& companion) -> QWidget* {
            auto* figure =
                ui::DuzavView::figure(clock, *animation, companion.stage, companion.wilted, duzavMood(companion.mood));
            if (!companion.animated)
                figure->setAnimated(false, 30);
            return figure;
        };
        // The player factory and the keeper come from outside this closure, so a view built again
        // after a display change gets the same ones. Making them here would lose the mission in
        // progress.
        parts.videoPlayer = video;
        parts.missionKeeper = keeper;
        parts.evolutionSequence = ui::EvolutionSequenceView::factory({clock, services.timers, services.jingle});
        return new ui::RingingView(std::move(session), clock, look, isInteractive, std::move(parts));
    };
}

} // namespace quellora::app
