#pragma once

#include "core/companion/CompanionToss.h"
#include "core/companion/Duzav.h"
#include "ui/home/HomeServices.h"

#include <optional>

namespace quellora {
class SoundBank;
class TimerService;
} // namespace quellora

namespace quellora::ui {

// The home screen's companion card drawn by the companion itself: a
// DuzavView that follows the card's look (stage, mood, animation, daylight,
// drowsiness and gaze). With the toss services the card's companion can also
// be picked up and thrown around the screen.
CompanionHooks homeCompanionHooks(std::optional<CompanionToss::Services> toss = std::nullopt);

// The companion as the card's look describes it.
Duzav homeDuzav(const HomeCompanionLook& look);

// The thrown companion on the desktop: the main loop's timers, the effect
// sounds, the monotonic clock, a seeded generator and the mouse button as
// the application sees it.
CompanionToss::Services desktopTossServices(TimerService& timers, SoundBank& sounds);

} // namespace quellora::ui
