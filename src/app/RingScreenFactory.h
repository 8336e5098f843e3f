#pragma once

#include "core/model/Settings.h"
#include "core/ports/Clock.h"
#include "ui/ringing/RingingWindowController.h"

#include <cstdint>
#include <functional>

namespace quellora {
class EffectSounds;
class EvolutionJinglePlayer;
class TimerService;
} // namespace quellora

namespace quellora::app {

// What the wake-up screen reads while it is built and shown. The clock, the
// timers and the sounds outlive every ring window.
struct RingScreenServices {
    const Clock& clock;
    TimerService& timers;
    EffectSounds& sounds;
    // Read each time a screen is built; none given reads the defaults.
    std::function<Settings()> settings;
    // The garden's growth points, for the companion in the missions.
    std::function<std::int64_t()> growthPoints;
    // The evolution's jingle; none: the evolution plays without sound.
    EvolutionJinglePlayer* jingle = nullptr;
};

// The wake-up screen each ring window shows, with the screens it hosts that
// other parts of the program draw: missions, video, prayer, the evolution
// and good morning.
ui::RingViewFactory ringScreenFactory(RingScreenServices services);

} // namespace quellora::app
