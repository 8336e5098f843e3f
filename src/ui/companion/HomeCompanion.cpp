#include "ui/companion/HomeCompanion.h"

#include "ui/companion/DuzavView.h"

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

CompanionHooks homeCompanionHooks()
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
        Duzav duzav = view->duzav();
        duzav.stage = look.stage;
        duzav.wilted = look.wilted;
        duzav.mood = duzavMood(look.mood);
        duzav.animated = look.animated;
        duzav.frameRate = look.frameRate;
        duzav.daylight = look.daylight;
        duzav.drowsy = look.drowsy;
        duzav.gaze = nullptr;
        if (look.gaze) {
            duzav.gaze = [gaze = look.gaze] {
                const QPointF direction = gaze();
                return design::Point{direction.x(), direction.y()};
            };
        }
        view->setDuzav(std::move(duzav));
    };
    return hooks;
}

} // namespace quellora::ui
