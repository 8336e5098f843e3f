#include "ui/companion/HomeCompanion.h"

#include "core/sound/SoundBank.h"
#include "ui/companion/DuzavView.h"
#include "ui/companion/HomeThrow.h"

#include <QGuiApplication>

#include <chrono>
#include <memory>
#include <random>

namespace quellora::ui {

namespace {

DuzavMood duzavMood(home::HomeMood mood)
{
    switch (mood) {
    case home::HomeMood::natural: return DuzavMood::natural;
    case home::HomeMood::happy: return DuzavMood::happy;
    case home::HomeMood::asleep: return DuzavMood::asleep;
    }
    return DuzavMood::natural;
}

} // namespace

Duzav homeDuzav(const HomeCompanionLook& look)
{
    Duzav duzav;
    duzav.stage = look.stage;
    duzav.wilted = look.wilted;
    duzav.mood = duzavMood(look.mood);
    duzav.animated = look.animated;
    duzav.frameRate = look.frameRate;
    duzav.lively = true;
    duzav.daylight = look.daylight;
    duzav.drowsy = look.drowsy;
    if (look.gaze) {
        duzav.gaze = [gaze = look.gaze] {
            const QPointF direction = gaze();
            return design::Point{direction.x(), direction.y()};
        };
    }
    return duzav;
}

CompanionHooks homeCompanionHooks(std::optional<CompanionToss::Services> toss)
{
    CompanionHooks hooks;
    hooks.make = [](QWidget* parent) -> QWidget* {
        auto* view = new DuzavView(Duzav{}, parent);
        // The card handles presses; the drawing never takes them.
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        return view;
    };
    hooks.update = [](QWidget* drawing, const HomeCompanionLook& look) {
        auto* view = qobject_cast<DuzavView*>(drawing);
        if (!view)
            return;
        Duzav duzav = homeDuzav(look);
        duzav.fills = view->duzav().fills;
        view->setDuzav(std::move(duzav));
    };
    if (toss) {
        hooks.makeOuting = [services = *toss](QWidget* screen) -> std::unique_ptr<CompanionOuting> {
            return std::make_unique<HomeThrow>(services, screen);
        };
    }
    return hooks;
}

CompanionToss::Services desktopTossServices(TimerService& timers, SoundBank& sounds)
{
    auto generator = std::make_shared<std::mt19937>(std::random_device{}());
    return CompanionToss::Services{
        .motion =
            TossMotion::Services{
                .timers = timers,
                .sounds = &sounds,
                .uptime =
                    [] {
                        const auto since = std::chrono::steady_clock::now().time_since_epoch();
                        return std::chrono::duration<double>(since).count();
                    },
                .random =
                    [generator](double low, double high) {
                        return std::uniform_real_distribution<double>(low, high)(*generator);
                    },
                .touched = [&sounds] { sounds.companionTouched(false, false); },
            },
        .primaryButtonDown = [] { return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton); },
    };
}

} // namespace quellora::ui
