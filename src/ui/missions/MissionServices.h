#pragma once

#include "ui/missions/MissionCompanion.h"

#include <cstdint>
#include <functional>

namespace quellora {
class EffectSounds;
class TimerService;
} // namespace quellora

namespace quellora::ui {

// What the mission views need from their host. The host keeps the timers and
// the sounds alive for as long as any mission view lives.
struct MissionServices {
    // Delays of the rules in the core (a tile pattern's showing, the Tap
    // report, the Aim marks and target lifetimes).
    TimerService& timers;
    // Wrong answers, the climbing chimes and the Aim hit sound.
    EffectSounds& sounds;
    // The garden's growth points, read whenever a companion is drawn; none
    // given reads as 0.
    std::function<std::int64_t()> growthPoints;
    // Draws the companion beside the Aim field and in the Clicks mission;
    // none given draws a warm sun disc in its place.
    CompanionFactory companion;
    // Seeds each puzzle; none given takes 8 bytes from the system's secure
    // random source.
    std::function<std::uint64_t()> seed;
};

// The seed a mission draws its puzzle from, as the services say.
std::uint64_t missionSeed(const MissionServices& services);
// The companion's growth stage for the garden's growth points as `growthPoints`
// reads them (none: stage 0).
int companionStage(const std::function<std::int64_t()>& growthPoints);

} // namespace quellora::ui
