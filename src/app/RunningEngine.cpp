/*
 * Joins the store, the ring controller, the two guards and the services of the screens into one
 * object, nearly all of it in the constructor's initializer list. The guards ask the controller
 * about rings and the next alarm, the Idle Guard can also make it ring, and the links declared in
 * the header hand the guards back to the controller and the store. Construction comes first, then
 * start; the shell can be exchanged or detached later through attachShell.
 */
#include "app/RunningEngine.h"

#include "app/EngineDevices.h"
#include "app/ShellCallbacks.h"
#include "platform/guards/LocaleMomentText.h"
#include "platform/ringing/VideoTitleLookup.h"
#include "platform/sound/SoundServices.h"

#include <unistd.h>

namespace quellora::app {

// Members are made in the order the header declares them, whatever the order here, and some come
// from initializers in the header: m_engineStore has to stay between m_state and m_controller, and
// each guard's store before its guard. The closures that capture this may name members that are
// made later, so they must not be called during construction. Both guards count a pending snooze
// as an active ring. stateChanged is kept by reference and has to outlive this object.
RunningEngine::RunningEngine(EngineDevices& devices, ShellCallbacks* shell, Signal<>& stateChanged)
    : m_shell(shell)
    , m_state(devices.clock, devices.userCalendar.source(), devices.storage,
              &platform::SoundServices::removeUnreferencedFiles)
    , m_controller(AlarmController::Services{
          .store = m_engineStore,
          .clock = devices.clock,
          .timers = devices.timers,
          .calendar = devices.userCalendar.source(),
          .audio = devices.sound.alarmAudio(),
          .volume = devices.volume,
          .sounds = devices.sound.effectSounds(),
          .jingle = devices.sound.jingle(),
          .power = devices.power,
          .idleTime = devices.idleTime,
          .launchAgent = devices.launchAgent,
          .ringingWindows = devices.ringWindows,
          .hardcoreWindow = devices.hardcorePanel,
          .weather = devices.weather,
          .lidState = devices.lid,
          .input = devices.input,
          .sleepEvents = devices.sleepEvents,
      })
    , m_lidGuard(
          ZezIzozaZoduvav::Services{.clock = devices.clock,
                                    .timers = devices.timers,
                                    .store = m_lidGuardStore,
                                    .requestFile = devices.lidRequest,
                                    .helper = devices.lidHelper,
                                    .installer = devices.lidInstaller,
                                    .formatMoment =
                                        [this](TimePoint moment) {
                                            // The hour format is looked up at each call, so a
                                            // changed setting shows in the next text without
                                            // making the guard again.
                                            return platform::abbreviatedDateShortTime(
                                                moment, m_state.settings().use24HourClock);
                                        },
                                    .processId = static_cast<std::int32_t>(::getpid()),
                                    .userId = static_cast<std::uint32_t>(::getuid())},
          ZezIzozaZoduvav::Engine{
              .isRingActive = [this] { return m_controller.isRingingActive() || m_controller.isSnoozePending(); },
              .nextFireDate = [this](TimePoint from) { return m_controller.nextFire(from); }})
    , m_idleGuard(IdleGuardManager::Services{.clock = devices.clock,
                                             .timers = devices.timers,
                                             .calendar = devices.userCalendar.source(),
                                             .idleTime = devices.idleTime,
                                             .hold = devices.idleGuardHold,
                                             .sleepEvents = devices.sleepEvents,
                                             .store = m_idleGuardStore},
                  IdleGuardManager::Engine{
                      .isRingActive = [this] { return m_controller.session() || m_controller.isSnoozePending(); },
                      .nextScheduledFire = [this](TimePoint from) { return m_controller.nextFire(from); },
                      .ring = [this](const RingRequest& request) { m_controller.fire(request); }})
    , m_settingsWriter(SettingsWriter::Services{
          .store = m_settingsStore,
          .sounds = devices.sound.effectSounds(),
          .idleGuard = &m_idleGuard,
          .shell = shell,
      })
    , m_homeWeather(devices.weather, devices.weather.authorization(), m_weatherPreference, devices.clock)
    , m_homeActions(m_state, m_homeEngine, devices.sound.effectSounds())
    , m_editorServices(editor::StoreEditorServices::Parts{
          .state = m_state,
          .controller = m_controller,
          .previewer = devices.sound.previewer(),
          .effects = devices.sound.effectSounds(),
          .importer = [&sound = devices.sound](const std::string& path) { return sound.importSound(path); },
          .titleLookup =
              [this](const std::string& videoId, std::function<void(std::optional<std::string>)> done) {
                  // Only stored here: m_videoTitles is declared after m_editorServices and does
                  // not exist yet at this point.
                  lookUpVideoTitle(videoId, std::move(done));
              },
      })
    , m_stateConnection(m_state.changed.connect([&stateChanged] { stateChanged(); }))
    , m_moodConnection(m_state.moodIconsRefreshRequested.connect([this] {
        // Reads the member rather than the constructor's argument, so a shell attached later is
        // the one called and a detached one is left alone.
        if (m_shell)
            m_shell->refreshMoodIcons();
    }))
    // The shell's own look after the system woke: decay and the mood icons.
    , m_wakeConnection(devices.sleepEvents.didWake.connect([this] {
        if (m_shell)
            m_shell->didBecomeActive();
    }))
{
    // The controller's services carry no shell, so it is handed over separately, once the
    // controller is made.
    m_controller.setAppDelegate(shell);
}

// Defined here because the header only declares VideoTitleLookup, and destroying its unique_ptr
// needs the full type. Members go in reverse order: the signal connections first, the guards
// before the controller, and the state after everything that refers to it.
RunningEngine::~RunningEngine() = default;

void RunningEngine::start()
{
    // The controller starts last, so that its first pass runs with the power observers and the
    // audio watch already in place.
    m_controller.installPowerObserversIfNeeded();
    m_controller.startAudioHealthWatch();
    m_controller.start();
}

// The shell pointer is held in three places, here, in the controller and in the settings writer.
// All three have to change together, or one would go on calling a shell that is gone.
void RunningEngine::attachShell(ShellCallbacks* shell)
{
    m_shell = shell;
    m_controller.setAppDelegate(shell);
    m_settingsWriter.setShell(shell);
}

void RunningEngine::lookUpVideoTitle(const std::string& videoId, std::function<void(std::optional<std::string>)> done)
{
    // The first lookup makes the helper and later ones use it again.
    if (!m_videoTitles)
        m_videoTitles = std::make_unique<platform::VideoTitleLookup>();
    m_videoTitles->lookUp(videoId, std::move(done));
}

} // namespace quellora::app
