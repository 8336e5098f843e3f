#include "app/EngineEnvironment.h"

#include "app/HardcoreDesktop.h"
#include "app/RingScreenFactory.h"
#include "app/RingImmersion.h"
#include "app/StandInPorts.h"
#include "core/editor/StoreEditorServices.h"
#include "platform/ringing/VideoTitleLookup.h"
#include "core/engine/AlarmController.h"
#include "core/guards/AppStateIdleGuardStore.h"
#include "core/guards/AppStateLidGuardStore.h"
#include "core/guards/IdleGuardManager.h"
#include "core/guards/ZezIzozaZoduvav.h"
#include "core/engine/EngineStore.h"
#include "core/model/Alarm.h"
#include "core/shell/BuildInfo.h"
#include "core/shell/StatusItemRules.h"
#include "core/shell/VolumeRestoredOnExit.h"
#include "core/store/AppState.h"
#include "core/time/Calendar.h"
#include "platform/guards/LocaleMomentText.h"
#include "platform/guards/PkexecLidGuardInstaller.h"
#include "platform/guards/RequestFileWriter.h"
#include "platform/guards/StatusFileHelperStatus.h"
#include "platform/guards/SystemdLaunchAgent.h"
#include "platform/power/DesktopIdleTime.h"
#include "platform/power/IdleGuardKeepAwake.h"
#include "platform/power/LinuxPowerManager.h"
#include "platform/power/LogindLidState.h"
#include "platform/power/LogindSleepEvents.h"
#include "platform/sound/SoundServices.h"
#include "platform/store/PosixStateStorage.h"
#include "ui/ringing/HardcoreCheckPanel.h"
#include "ui/ringing/HardcorePositionMemory.h"
#include "ui/ringing/RingingWindowController.h"
#include "ui/ringing/ScreenImmersion.h"

#include <QCoreApplication>

#include <unistd.h>

namespace quellora::app {

using platform::LogindSleepEvents;

namespace {

Calendar userCalendar()
{
    return Calendar::current();
}

// The store as the ring controller sees it.
class StoreForEngine final : public EngineStore {
public:
    explicit StoreForEngine(AppState& state) : m_state(state) {}
    const std::vector<Alarm>& alarms() const override { return m_state.alarms(); }
    const Settings& settings() const override { return m_state.settings(); }
    const Garden& garden() const override { return m_state.garden(); }
    void markTriggered(const Uuid& alarmId, TimePoint at) override { m_state.markTriggered(alarmId, at); }
    void recordSuccessfulWake(std::int64_t extraClicks) override { m_state.recordSuccessfulWake(extraClicks); }
    void skipNextOccurrence(const Uuid& alarmId) override { m_state.skipNextOccurrence(alarmId); }

private:
    AppState& m_state;
};

class EngineEnvironment final : public ShellEnvironment {
public:
    EngineEnvironment(const Clock& clock, TimerService& timers)
        : m_clock(clock)
        , m_timers(timers)
        , m_sound(clock, timers, m_storage.directory() + "/Sounds",
                  [this] { return m_state ? m_state->settings() : Settings{}; })
        , m_volume(m_sound.systemVolume())
        , m_immersion(makeScreenImmersion())
        , m_ringWindows(ringScreenFactory(RingScreenServices{
                            .clock = clock,
                            .timers = timers,
                            .sounds = m_sound.effectSounds(),
                            .settings = [this] { return m_state ? m_state->settings() : Settings{}; },
                            .growthPoints = [this] { return m_state ? m_state->garden().growthPoints : 0; },
                        }),
                        *m_immersion)
        , m_hardcorePanel({.sounds = m_sound.effectSounds(),
                           .clock = clock,
                           .timers = timers,
                           .otherWindows = *m_otherWindows,
                           .memory = m_userDefaults,
                           .processId = static_cast<std::int64_t>(::getpid()),
                           .keepOnEveryDesktop = everyDesktopKeeper()})
        , m_weather(timers)
    {
    }

    ~EngineEnvironment() override
    {
        if (m_controller) {
            m_controller->setAppDelegate(nullptr);
            m_controller->setIdleGuard(nullptr);
            m_controller->setLidGuard(nullptr);
        }
        if (m_state)
            m_state->setIdleGuard(nullptr);
    }

    void attachShell(ShellCallbacks* delegate) override
    {
        m_delegate = delegate;
        if (m_controller)
            m_controller->setAppDelegate(delegate);
    }

    // The store (and with it the state file) comes up with the controller.
    void startEngine() override
    {
        m_state = std::make_unique<AppState>(m_clock, userCalendar, m_storage,
                                             &platform::SoundServices::removeUnreferencedFiles);
        m_engineStore = std::make_unique<StoreForEngine>(*m_state);
        m_controller = std::make_unique<AlarmController>(AlarmController::Services{
            .store = *m_engineStore,
            .clock = m_clock,
            .timers = m_timers,
            .calendar = userCalendar,
            .audio = m_sound.alarmAudio(),
            .volume = m_volume,
            .sounds = m_sound.effectSounds(),
            .jingle = m_sound.jingle(),
            .power = m_power,
            .idleTime = m_idleTime,
            .launchAgent = m_launchAgent,
            .ringingWindows = m_ringWindows,
            .hardcoreWindow = m_hardcorePanel,
            .weather = m_weather,
            .lidState = m_lid,
            .input = m_input,
            .sleepEvents = m_sleepEvents,
        });
        m_controller->setAppDelegate(m_delegate);
        m_stateConnection = m_state->changed.connect([this] { stateChanged(); });
        m_settingsConnection = m_state->settingsChanged.connect([this] { m_controller->settingsChanged(); });
        m_moodConnection = m_state->moodIconsRefreshRequested.connect([this] {
            if (m_delegate)
                m_delegate->refreshMoodIcons();
        });
        // The shell's own look after the system woke: decay and the mood icons.
        m_wakeConnection = m_sleepEvents.didWake.connect([this] {
            if (m_delegate)
                m_delegate->didBecomeActive();
        });
        startLidGuard();
        m_controller->installPowerObserversIfNeeded();
        m_controller->startAudioHealthWatch();
        m_controller->scheduler().start();
    }

    // One Idle Guard for the program's whole life, made once the store and
    // the engine it rings through are up.
    void startIdleGuard() override
    {
        if (!m_state || !m_controller)
            return;
        if (!m_idleGuard) {
            m_idleGuardStore = std::make_unique<AppStateIdleGuardStore>(*m_state);
            AlarmController& controller = *m_controller;
            m_idleGuard = std::make_unique<IdleGuardManager>(
                IdleGuardManager::Services{.clock = m_clock,
                                           .timers = m_timers,
                                           .calendar = userCalendar,
                                           .idleTime = m_idleTime,
                                           .hold = m_idleGuardHold,
                                           .sleepEvents = m_sleepEvents,
                                           .store = *m_idleGuardStore},
                IdleGuardManager::Engine{
                    .isRingActive = [&controller] { return controller.session() || controller.isSnoozePending(); },
                    .nextScheduledFire = [&controller](TimePoint from) -> std::optional<TimePoint> {
                        const auto next = controller.scheduler().nextFireDate(from);
                        return next ? std::optional<TimePoint>(next->second) : std::nullopt;
                    },
                    .ring = [&controller](const RingRequest& request) { controller.fire(request); }});
            m_controller->setIdleGuard(m_idleGuard.get());
            m_state->setIdleGuard(m_idleGuard.get());
        }
        m_idleGuard->start();
    }
    void startUpdates() override {}

    void syncLaunchAgent() override
    {
        if (m_controller)
            m_controller->syncLaunchAgentSchedule();
    }

    bool isRingingActive() const override { return m_controller && m_controller->isRingingActive(); }
    bool isSnoozePending() const override { return m_controller && m_controller->isSnoozePending(); }

    std::optional<NextAlarm> nextAlarm(TimePoint now) const override
    {
        if (!m_controller)
            return std::nullopt;
        const auto next = m_controller->scheduler().nextFireDate(now);
        if (!next)
            return std::nullopt;
        return NextAlarm{next->second, next->first.formattedTime(m_state->settings().use24HourClock)};
    }

    std::optional<bool> showNextAlarmInMenuBar() const override
    {
        return m_state ? m_state->settings().showNextAlarmInMenuBar : std::nullopt;
    }
    bool showInTaskbar() const override { return !m_state || m_state->settings().showInDock; }
    bool onboardingComplete() const override { return m_state && m_state->settings().hasCompletedOnboarding; }
    int companionStage() const override { return m_state ? m_state->garden().stage() : 0; }
    bool gardenWilted() const override { return m_state && m_state->garden().isWilted(); }
    Garden garden() const override { return m_state ? m_state->garden() : Garden{}; }
    std::optional<std::string> idleGuardStatus() const override
    {
        if (!m_idleGuard || !m_idleGuard->isOn())
            return std::nullopt;
        return m_idleGuard->shortStatus();
    }
    std::optional<UpdateOffer> updateOffer() const override { return std::nullopt; }
    bool hasUpdateFeed() const override { return false; }
    bool updateFeedAnswered() const override { return false; }
    std::string currentVersion() const override { return build::shortVersion().value_or("dev"); }

    void refreshDecayIfNeeded() override
    {
        if (m_state)
            m_state->refreshDecayIfNeeded();
    }
    void checkForUpdates(UpdateCheck, std::function<void()> done) override
    {
        if (done)
            m_timers.post(std::move(done));
    }
    void installOfferedUpdate() override {}
    void completeOnboarding() override
    {
        if (!m_state)
            return;
        m_state->changeSettings([](Settings& settings) { settings.hasCompletedOnboarding = true; });
    }

    void stopIdleGuard() override
    {
        if (m_idleGuard)
            m_idleGuard->stop();
    }
    void stopAllLidProtection() override
    {
        if (m_lidGuard)
            m_lidGuard->stopAllProtection();
    }
    void restoreRingVolume() override { m_volume.restoreForExit(); }
    void persistState() override
    {
        if (m_state)
            m_state->persist();
    }

    editor::EditorServices* editorServices() override
    {
        if (!m_state || !m_controller)
            return nullptr;
        if (!m_editorServices) {
            m_editorServices = std::make_unique<editor::StoreEditorServices>(editor::StoreEditorServices::Parts{
                .state = *m_state,
                .controller = *m_controller,
                .previewer = m_sound.previewer(),
                .effects = m_sound.effectSounds(),
                .importer = [this](const std::string& path) { return m_sound.importSound(path); },
                .titleLookup =
                    [this](const std::string& videoId, std::function<void(std::optional<std::string>)> done) {
                        if (!m_videoTitles)
                            m_videoTitles = std::make_unique<platform::VideoTitleLookup>();
                        m_videoTitles->lookUp(videoId, std::move(done));
                    },
            });
        }
        return m_editorServices.get();
    }

private:
    // Made with the engine and before its first look ahead, which hands the
    // guard the next alarm for the overnight window.
    void startLidGuard()
    {
        m_lidGuardStore = std::make_unique<AppStateLidGuardStore>(*m_state);
        AlarmController& controller = *m_controller;
        m_lidGuard = std::make_unique<ZezIzozaZoduvav>(
            ZezIzozaZoduvav::Services{.clock = m_clock,
                                      .timers = m_timers,
                                      .store = *m_lidGuardStore,
                                      .requestFile = m_lidRequest,
                                      .helper = m_lidHelper,
                                      .installer = m_lidInstaller,
                                      .formatMoment = [](TimePoint moment) {
                                          return platform::abbreviatedDateShortTime(moment);
                                      },
                                      .processId = static_cast<std::int32_t>(::getpid()),
                                      .userId = static_cast<std::uint32_t>(::getuid())},
            ZezIzozaZoduvav::Engine{
                .isRingActive = [&controller] { return controller.isRingingActive() || controller.isSnoozePending(); },
                .nextFireDate = [&controller](TimePoint from) -> std::optional<TimePoint> {
                    const auto next = controller.scheduler().nextFireDate(from);
                    return next ? std::optional<TimePoint>(next->second) : std::nullopt;
                },
                .rescan = [&controller] { controller.scheduler().rescan(); },
                .syncLaunchAgentSchedule = [&controller] { controller.syncLaunchAgentSchedule(); }});
        m_controller->setLidGuard(m_lidGuard.get());
    }

    const Clock& m_clock;
    TimerService& m_timers;
    ShellCallbacks* m_delegate = nullptr;
    platform::PosixStateStorage m_storage;

    platform::SoundServices m_sound;
    VolumeRestoredOnExit m_volume;
    platform::LinuxPowerManager m_power;
    platform::DesktopIdleTime m_idleTime;
    platform::SystemdLaunchAgent m_launchAgent{m_clock, userCalendar};
    std::unique_ptr<ui::ScreenImmersion> m_immersion;
    ui::RingingWindowController m_ringWindows;
    std::unique_ptr<OtherWindowList> m_otherWindows = makeOtherWindowList();
    ui::HardcorePositionMemory m_userDefaults{userDefaultsFile(m_storage.directory())};
    ui::HardcoreCheckPanel m_hardcorePanel;
    NoWeather m_weather;
    platform::LogindLidState m_lid;
    NoInputMonitors m_input;
    LogindSleepEvents m_sleepEvents;
    Connection m_wakeConnection;

    std::unique_ptr<AppState> m_state;
    std::unique_ptr<platform::VideoTitleLookup> m_videoTitles; // made on the first lookup
    std::unique_ptr<editor::StoreEditorServices> m_editorServices;
    std::unique_ptr<StoreForEngine> m_engineStore;
    std::unique_ptr<AlarmController> m_controller;
    platform::RequestFileWriter m_lidRequest{static_cast<std::uint32_t>(::getuid())};
    platform::StatusFileHelperStatus m_lidHelper{static_cast<std::uint32_t>(::getuid())};
    platform::PkexecLidGuardInstaller m_lidInstaller{
        platform::LidGuardInstallLayout::besideProgram(QCoreApplication::applicationDirPath().toStdString()),
        static_cast<std::uint32_t>(::getuid())};
    platform::IdleGuardKeepAwake m_idleGuardHold;
    std::unique_ptr<AppStateIdleGuardStore> m_idleGuardStore;
    std::unique_ptr<IdleGuardManager> m_idleGuard;
    std::unique_ptr<AppStateLidGuardStore> m_lidGuardStore;
    std::unique_ptr<ZezIzozaZoduvav> m_lidGuard;
    Connection m_stateConnection;
    Connection m_settingsConnection;
    Connection m_moodConnection;
};

} // namespace

std::unique_ptr<ShellEnvironment> makeEngineEnvironment(const Clock& clock, TimerService& timers)
{
    return std::make_unique<EngineEnvironment>(clock, timers);
}

AppRoute newAlarmEditorRoute()
{
    return AppRoute::editor(Alarm{});
}

} // namespace quellora::app
