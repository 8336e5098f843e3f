#pragma once

#include "core/time/Calendar.h"

#include <functional>

namespace quellora {

class AlarmAudio;
class AppDelegateHooks;
class Clock;
class EffectSounds;
class EngineStore;
class EvolutionJinglePlayer;
class HardcoreCheckWindowController;
class IdleGuardControl;
class IdleTime;
class InputMonitor;
class LaunchAgent;
class LidGuard;
class LidState;
class PowerManager;
class RingingWindowController;
class SystemSleepEvents;
class SystemVolume;
class TimerService;
class WeatherService;

// The services the alarm engine drives. All live longer than the engine.
struct EngineServices {
    EngineStore& store;
    const Clock& clock;
    TimerService& timers;
    std::function<Calendar()> calendar;
    AlarmAudio& audio;
    SystemVolume& volume;
    EffectSounds& sounds;
    EvolutionJinglePlayer& jingle;
    PowerManager& power;
    IdleTime& idleTime;
    LaunchAgent& launchAgent;
    RingingWindowController& ringingWindows;
    HardcoreCheckWindowController& hardcoreWindow;
    WeatherService& weather;
    LidState& lidState;
    InputMonitor& input;
    SystemSleepEvents& sleepEvents;
};

// Services made after the engine, because they read it in turn. Each may stay
// absent: the lid guard when it is not set up, the Idle Guard and the
// application shell in the command-line modes.
struct LateServices {
    LidGuard* lidGuard = nullptr;
    IdleGuardControl* idleGuard = nullptr;
    AppDelegateHooks* appDelegate = nullptr;
};

} // namespace quellora
