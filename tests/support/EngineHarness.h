#pragma once

#include "core/engine/AlarmController.h"
#include "support/MemoryEngineStore.h"
#include "support/VirtualTime.h"
#include "support/fakes/FakeAlarmAudio.h"
#include "support/fakes/FakeAppDelegateHooks.h"
#include "support/fakes/FakeEffectSounds.h"
#include "support/fakes/FakeEvolutionJinglePlayer.h"
#include "support/fakes/FakeHardcoreCheckWindowController.h"
#include "support/fakes/FakeIdleGuardControl.h"
#include "support/fakes/FakeIdleTime.h"
#include "support/fakes/FakeInputMonitor.h"
#include "support/fakes/FakeLaunchAgent.h"
#include "support/fakes/FakeLidGuard.h"
#include "support/fakes/FakeLidState.h"
#include "support/fakes/FakePowerManager.h"
#include "support/fakes/FakeRingingWindowController.h"
#include "support/fakes/FakeSystemSleepEvents.h"
#include "support/fakes/FakeSystemVolume.h"
#include "support/fakes/FakeWeatherService.h"

#include <chrono>
#include <memory>

namespace quellora::testing {

// Monday 3 March 2025, hh:mm in UTC (the harness's calendar).
inline TimePoint mondayAt(int hour, int minute, int second = 0)
{
    using namespace std::chrono;
    const sys_days day = year{2025} / March / 3;
    return time_point_cast<Millis>(day + hours(hour) + minutes(minute) + seconds(second));
}

inline Millis secs(double value)
{
    return Millis(static_cast<std::int64_t>(value * 1000.0));
}

// The whole alarm engine on virtual time with every port faked. The controller
// is made on demand so a test can set up alarms and settings first.
struct EngineHarness {
    explicit EngineHarness(TimePoint start = mondayAt(6, 0));

    AlarmController& controller();
    // The harness's fakes around another store, for a controller of a test's own.
    AlarmController::Services services(EngineStore& engineStore);
    // A daily alarm at hh:mm, added to the store.
    Alarm& addAlarm(int hour, int minute);
    Alarm alarmNamed(const Uuid& id) { return *store.find(id); }
    void advance(double seconds) { time.advance(secs(seconds)); }
    void advanceTo(TimePoint moment) { time.advanceTo(moment); }
    std::shared_ptr<const RingingSession> session() { return controller().session(); }
    // Solves every mission of the session on screen.
    void solveAll(int extraClicksPerStep = 0);
    // The screen of the session on screen reports `action`.
    void report(void (RingingActions::*action)(const RingingSession&));

    VirtualTime time;
    Calendar calendar = Calendar::utc();
    MemoryEngineStore store;
    FakeAlarmAudio audio;
    FakeSystemVolume volume;
    FakeEffectSounds sounds;
    FakeEvolutionJinglePlayer jingle;
    FakePowerManager power;
    FakeIdleTime idleTime;
    FakeLaunchAgent launchAgent;
    FakeRingingWindowController ringingWindows;
    FakeHardcoreCheckWindowController hardcoreWindow;
    FakeWeatherService weather;
    FakeLidState lidState;
    FakeInputMonitor input;
    FakeSystemSleepEvents sleepEvents;
    FakeLidGuard lidGuard;
    FakeIdleGuardControl idleGuard;
    FakeAppDelegateHooks appDelegate;

private:
    std::unique_ptr<AlarmController> m_controller;
};

} // namespace quellora::testing
