#pragma once

#include "core/home/HomeRules.h"
#include "core/ports/Clock.h"
#include "core/time/Calendar.h"
#include "ui/home/CompanionOuting.h"

#include <QPointF>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace quellora {
class AppState;
class EffectSounds;
class HomeWeather;
class PointerMoves;
class PowerSource;
class Router;
} // namespace quellora

namespace quellora::update {
class UpdateStatus;
} // namespace quellora::update

namespace quellora::home {
class HomeActions;
class HomeEngine;
} // namespace quellora::home

namespace quellora::ui {

class AnimationDriver;

// How the companion on the home screen is drawn.
struct HomeCompanionLook {
    int stage = 0;
    bool wilted = false;
    home::HomeMood mood = home::HomeMood::natural;
    // Animate only while the window shows, no panel is open and it is at home.
    bool animated = false;
    int frameRate = 30; // 15 while the user is away from the computer
    // The pointer moved lately on the window's display: while it rests, the
    // eyes' target cannot change and the pointer is not asked again.
    bool attentive = true;
    bool daylight = false;
    bool drowsy = false;
    // Where the eyes look, a vector shorter than 1 (y down); each call is one
    // smoothing step, so ask it once per drawn frame.
    std::function<QPointF()> gaze;
};

// The companion's drawing and its picked-up life, supplied by the companion's
// own code. Without `make` the home screen draws a warm sun in its place.
struct CompanionHooks {
    // A new drawing for the card, made once per screen; it is given the whole
    // card area and takes no pointer input (the card handles presses). It
    // follows `clock` and moves on the screen's `animation` driver.
    std::function<QWidget*(QWidget* parent, const Clock& clock, AnimationDriver& animation)> make;
    // Called whenever the look changes.
    std::function<void(QWidget* drawing, const HomeCompanionLook& look)> update;
    // The companion that a drag from the card picks up and throws around
    // `screen`, drawn at the moments `clock` reads; without it the card's
    // companion stays where it is.
    std::function<std::unique_ptr<CompanionOuting>(QWidget* screen, const Clock& clock)> makeOuting;
};

// The Idle Guard as the home screen shows it.
struct IdleGuardSnapshot {
    bool on = false;
    bool countingDown = false; // watching, idle at least 60 s
    std::string status;        // its short status
};

// Everything the home screen reads and calls, owned by the program.
struct HomeServices {
    AppState& state;
    home::HomeEngine& engine;
    home::HomeActions& actions;
    EffectSounds& sounds;
    Router& router;
    const Clock& clock;
    std::function<Calendar()> calendar;
    // The fractional hour of a moment in the user's zone.
    std::function<double(TimePoint)> fractionalHour;
    const PowerSource& power;
    std::function<bool()> lidGuardInstalled;
    std::function<IdleGuardSnapshot()> idleGuard;
    // May be null: no weather chip.
    HomeWeather* weather = nullptr;
    // May be null: no update chip.
    update::UpdateStatus* updates = nullptr;
    // A small persistent memory (the wilt sound's episode).
    std::function<std::optional<std::string>(const std::string& key)> recall;
    std::function<void(const std::string& key, const std::string& value)> remember;
    // Tells the pulse that the pointer moved, so that a resting pointer is not
    // asked for every second. May be null: asked every second.
    PointerMoves* pointerMoves = nullptr;
    // The companion's touch sound (asleep, wilted).
    std::function<void(bool asleep, bool wilted)> companionTouched;
    CompanionHooks companion;
};

} // namespace quellora::ui
