/*
 * Builds the set of device objects the engine runs on and ties together those that depend on one
 * another. The initialisers hand shared pieces around: one clock, one timer service, the effect
 * sounds and the storage folder. Once all members exist, the body connects the power manager and
 * the ring windows to the keep-awake, so a ringing hold sets whether it is wanted and the windows
 * report themselves to it.
 */
#include "app/EngineDevices.h"

#include "app/HardcoreDesktop.h"
#include "app/RingImmersion.h"
#include "app/RingScreenFactory.h"

#include <QCoreApplication>

#include <unistd.h>

namespace quellora::app {

// Members are built in the order the header declares them, whatever the order here, so storage
// must stay above sound and userDefaults, and otherWindows and userDefaults above hardcorePanel.
EngineDevices::EngineDevices(const Clock& wallClock, TimerService& mainLoopTimers, StoredState stored)
    : clock(wallClock)
    , timers(mainLoopTimers)
    , sound(clock, timers, storage.directory() + "/Sounds", stored.settings)
    , volume(sound.systemVolume())
    , immersion(makeScreenImmersion())
    , idleInhibitor(platform::WaylandIdleInhibitor::forApplication())
    , ringKeepAwake({.holdOn =
                         [this](const std::vector<QWindow*>& windows) {
                             // Without an inhibitor this does nothing and isOffered below answers
                             // false.
                             if (idleInhibitor)
                                 idleInhibitor->holdOn(windows);
                         },
                     .isOffered = [this] { return idleInhibitor && idleInhibitor->isOffered(); }},
                    [this] { return power.ringingHold().desktopInhibit().awaitsService(); })
    , ringWindows(ringScreenFactory(RingScreenServices{
                      .clock = clock,
                      .timers = timers,
                      .sounds = sound.effectSounds(),
                      .settings = stored.settings,
                      .growthPoints = stored.growthPoints,
                      .jingle = &sound.jingle(),
                  }),
                  *immersion)
    , otherWindows(makeOtherWindowList())
    , userDefaults(userDefaultsFile(storage.directory()))
    , hardcorePanel({.sounds = sound.effectSounds(),
                     .clock = clock,
                     .timers = timers,
                     .otherWindows = *otherWindows,
                     .memory = userDefaults,
                     .processId = static_cast<std::int64_t>(::getpid()),
                     .keepOnEveryDesktop = everyDesktopKeeper()})
    , weather(timers)
    , lidRequest(static_cast<std::uint32_t>(::getuid()))
    , lidHelper(static_cast<std::uint32_t>(::getuid()))
    , lidInstaller(platform::LidGuardInstallLayout::besideProgram(QCoreApplication::applicationDirPath().toStdString()),
                   static_cast<std::uint32_t>(::getuid()))
{
    power.onRingingHold = [this](bool held) { ringKeepAwake.setWanted(held); };
    ringWindows.keepOnEveryDesktop = everyDesktopKeeper();
    ringWindows.windowsUp = [this](const std::vector<QWindow*>& windows) { ringKeepAwake.windowsUp(windows); };
}

} // namespace quellora::app
