#pragma once

#include "app/DeviceWeather.h"
#include "app/RingWindowsKeepAwake.h"
#include "core/model/Settings.h"
#include "core/ports/OtherWindowList.h"
#include "core/shell/VolumeRestoredOnExit.h"
#include "core/time/UserCalendar.h"
#include "platform/guards/PkexecLidGuardInstaller.h"
#include "platform/guards/RequestFileWriter.h"
#include "platform/guards/StatusFileHelperStatus.h"
#include "platform/guards/SystemdLaunchAgent.h"
#include "platform/input/QtInputMonitor.h"
#include "platform/input/X11PointerMoves.h"
#include "platform/power/DesktopIdleTime.h"
#include "platform/power/IdleGuardKeepAwake.h"
#include "platform/power/LinuxPowerManager.h"
#include "platform/power/LogindLidState.h"
#include "platform/power/LogindSleepEvents.h"
#include "platform/power/PowerSupplies.h"
#include "platform/power/WaylandIdleInhibitor.h"
#include "platform/sound/SoundServices.h"
#include "platform/store/PosixStateStorage.h"
#include "platform/time/LocalTimeWatch.h"
#include "ui/ringing/HardcoreCheckPanel.h"
#include "ui/ringing/HardcorePositionMemory.h"
#include "ui/ringing/RingingWindowController.h"
#include "ui/ringing/ScreenImmersion.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace quellora::app {

// The machine as the engine reaches it: storage, calendar, sound, power,
// input, the ring and check windows, the weather and the lid guard's helper.
// Made with the program, before the state file is read; what they read of the
// stored state they ask for each time.
struct EngineDevices {
    struct StoredState {
        std::function<Settings()> settings;
        std::function<std::int64_t()> growthPoints;
    };

    EngineDevices(const Clock& wallClock, TimerService& mainLoopTimers, StoredState stored);
    EngineDevices(const EngineDevices&) = delete;
    EngineDevices& operator=(const EngineDevices&) = delete;

    const Clock& clock;
    TimerService& timers;
    platform::PosixStateStorage storage;
    UserCalendar userCalendar{clock};
    platform::LocalTimeWatch zoneWatch{[this] { userCalendar.zoneMayHaveChanged(); }};

    platform::SoundServices sound;
    VolumeRestoredOnExit volume;
    platform::LinuxPowerManager power;
    platform::DesktopIdleTime idleTime;
    platform::SystemdLaunchAgent launchAgent{clock, userCalendar.source()};
    std::unique_ptr<ui::ScreenImmersion> immersion;
    std::unique_ptr<platform::WaylandIdleInhibitor> idleInhibitor;
    // Before the ring windows, which tell it of their end.
    RingWindowsKeepAwake ringKeepAwake;
    ui::RingingWindowController ringWindows;
    std::unique_ptr<OtherWindowList> otherWindows;
    ui::HardcorePositionMemory userDefaults;
    ui::HardcoreCheckPanel hardcorePanel;
    DeviceWeather weather;
    platform::PowerSupplies powerSupplies;
    platform::LogindLidState lid;
    platform::QtInputMonitor input;
    platform::X11PointerMoves pointerMoves{platform::x11DisplayOfThisSession()};
    platform::LogindSleepEvents sleepEvents;
    platform::RequestFileWriter lidRequest;
    platform::StatusFileHelperStatus lidHelper;
    platform::PkexecLidGuardInstaller lidInstaller;
    platform::IdleGuardKeepAwake idleGuardHold;
};

} // namespace quellora::app
