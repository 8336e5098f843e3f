#include "app/EngineEnvironment.h"

#include "app/DeviceWeather.h"
#include "app/HardcoreDesktop.h"
#include "app/RingScreenFactory.h"
#include "app/RingImmersion.h"
#include "core/editor/StoreEditorServices.h"
#include "platform/ringing/VideoTitleLookup.h"
#include "core/engine/AlarmController.h"
#include "core/guards/AppStateIdleGuardStore.h"
#include "core/guards/AppStateLidGuardStore.h"
#include "core/guards/IdleGuardManager.h"
#include "core/guards/ZezIzozaZoduvav.h"
#include "core/design/HomeClock.h"
#include "core/home/HomeActions.h"
#include "core/home/HomeEngine.h"
#include "core/ports/WeatherPreference.h"
#include "core/weather/HomeWeather.h"
#include "core/engine/EngineStore.h"
#include "core/model/Alarm.h"
#include "core/settings/AppStateSettingsStore.h"
#include "core/settings/SettingsWriter.h"
#include "core/onboarding/WelcomeSound.h"
#include "core/shell/BuildInfo.h"
#include "core/shell/StatusItemRules.h"
#include "core/shell/VolumeRestoredOnExit.h"
#include "core/store/AppState.h"
#include "core/time/Calendar.h"
#include "core/time/UserCalendar.h"
#include "platform/guards/LocaleMomentText.h"
#include "platform/guards/PkexecLidGuardInstaller.h"
#include "platform/guards/RequestFileWriter.h"
#include "platform/guards/StatusFileHelperStatus.h"
#include "platform/guards/SystemdLaunchAgent.h"
#include "platform/shell/OsRelease.h"
#include "platform/input/QtInputMonitor.h"
#include "platform/power/DesktopIdleTime.h"
#include "platform/power/IdleGuardKeepAwake.h"
#include "platform/power/LinuxPowerManager.h"
#include "platform/power/LogindLidState.h"
#include "platform/power/LogindSleepEvents.h"
#include "platform/power/PowerSupplies.h"
#include "platform/sound/InstalledWelcomeSources.h"
#include "platform/sound/PulseEffectSounds.h"
#include "platform/sound/SoundServices.h"
#include "platform/store/PosixStateStorage.h"
#include "platform/time/LocalTimeWatch.h"
#include "ui/ringing/HardcoreCheckPanel.h"
#include "ui/ringing/HardcorePositionMemory.h"
#include "platform/update/SelfUpdate.h"
#include "ui/ringing/RingingWindowController.h"
#include "ui/companion/HomeCompanion.h"
#include "ui/home/DashboardView.h"
#include "ui/ringing/ScreenImmersion.h"
#include "ui/weather/WeatherView.h"

#include <QCoreApplication>
#include <QSettings>

#include <unistd.h>

namespace quellora::app {

using platform::LogindSleepEvents;

namespace {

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
    Signal<>& scheduleChanged() override { return m_state.scheduleChanged; }
    Signal<>& settingsChanged() override { return m_state.settingsChanged; }

private:
    AppState& m_state;
};

class SettingsWeatherPreference final : public WeatherPreference {
public:
    explicit SettingsWeatherPreference(const std::unique_ptr<AppState>& state) : m_state(state) {}
    bool showWeather() const override { return m_state && m_state->settings().showWeather; }

private:
    const std::unique_ptr<AppState>& m_state;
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
                            .jingle = &m_sound.jingle(),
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
        m_updatesConnection = m_updates.changed.connect([this] { stateChanged(); });
    }

    ~EngineEnvironment() override
    {
        if (m_settingsWriter) {
            m_settingsWriter->setShell(nullptr);
            m_settingsWriter->setIdleGuardControl(nullptr);
        }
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
        if (m_settingsWriter)
            m_settingsWriter->setShell(delegate);
    }

    // The store (and with it the state file) comes up with the controller.
    void startEngine() override
    {
        m_state = std::make_unique<AppState>(m_clock, m_userCalendar.source(), m_storage,
                                             &platform::SoundServices::removeUnreferencedFiles);
        m_engineStore = std::make_unique<StoreForEngine>(*m_state);
        m_controller = std::make_unique<AlarmController>(AlarmController::Services{
            .store = *m_engineStore,
            .clock = m_clock,
            .timers = m_timers,
            .calendar = m_userCalendar.source(),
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
        m_settingsStore = std::make_unique<AppStateSettingsStore>(*m_state);
        m_settingsWriter = std::make_unique<SettingsWriter>(SettingsWriter::Services{
            .store = *m_settingsStore,
            .sounds = m_sound.effectSounds(),
            .idleGuard = nullptr,
            .shell = m_delegate,
        });
        m_stateConnection = m_state->changed.connect([this] { stateChanged(); });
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
                                           .calendar = m_userCalendar.source(),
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
            m_settingsWriter->setIdleGuardControl(m_idleGuard.get());
        }
        m_idleGuard->start();
    }
    void startUpdates() override { m_updates.start(m_clock.now()); }

    // Nothing is registered for login before the user has seen the choice:
    // finishing the onboarding writes or removes the agent.
    void syncLaunchAgent() override
    {
        if (m_controller && m_state && m_state->settings().hasCompletedOnboarding)
            m_controller->syncLaunchAgentSchedule();
    }

    std::optional<SettingsScreenParts> settingsScreenParts() override
    {
        if (!m_state || !m_settingsWriter)
            return std::nullopt;
        if (m_systemText.empty())
            m_systemText = platform::distributionText();
        return SettingsScreenParts{.state = *m_state,
                                   .writer = *m_settingsWriter,
                                   .lidGuard = m_lidGuard.get(),
                                   .idleGuard = m_idleGuard.get(),
                                   .hasLid = m_powerSupplies.hasLid(),
                                   .systemText = m_systemText,
                                   .updates = &m_updates,
                                   .clock = &m_clock,
                                   .timers = &m_timers};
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
    std::vector<TimePoint> wakeHistory() const override
    {
        return m_state ? m_state->wakeHistory() : std::vector<TimePoint>{};
    }
    bool use24HourClock() const override { return m_state && m_state->settings().use24HourClock; }
    std::optional<std::string> idleGuardStatus() const override
    {
        if (!m_idleGuard || !m_idleGuard->isOn())
            return std::nullopt;
        return m_idleGuard->shortStatus();
    }
    std::optional<UpdateOffer> updateOffer() const override
    {
        const auto shown = m_updates.offeredVersionText();
        if (!shown)
            return std::nullopt;
        return UpdateOffer{*shown, m_updates.isInstalling()};
    }
    bool hasUpdateFeed() const override { return m_updates.checker().hasFeed(); }
    bool updateFeedAnswered() const override { return m_updates.checker().hasAnswer(); }
    std::string currentVersion() const override { return build::shortVersion().value_or("dev"); }

    void refreshDecayIfNeeded() override
    {
        if (m_state)
            m_state->refreshDecayIfNeeded();
    }
    void checkForUpdates(UpdateCheck check, std::function<void()> done) override
    {
        // The caller hears of the end on a turn of its own, also when the
        // check did not go out.
        m_updates.check(check == UpdateCheck::forced, m_clock.now(), [this, done = std::move(done)] {
            if (done)
                m_timers.post(done);
        });
    }
    void installOfferedUpdate() override { m_updates.installOffered(); }
    void completeOnboarding() override
    {
        if (!m_state)
            return;
        m_state->changeSettings([](Settings& settings) { settings.hasCompletedOnboarding = true; });
    }

    std::optional<onboarding::OnboardingServices> onboardingServices() override
    {
        if (!m_state)
            return std::nullopt;
        return onboarding::OnboardingServices{
            .state = *m_state,
            .launchAgent = m_launchAgent,
            .idleGuard = m_idleGuard.get(),
            .enableLidGuard = [this] {
                if (m_lidGuard)
                    m_lidGuard->setAutomaticEnabled(true);
            },
            .openNewAlarm = {},
        };
    }
    bool hasLid() const override { return m_powerSupplies.hasLid(); }
    // The answer itself is not needed here: asking is what brings up the
    // prompt, and the grant is remembered for the weather's own requests.
    void requestLocation() override
    {
        m_weather.location().requestLocation([](std::optional<Coordinate>) {});
    }
    void playWelcomeSound() override
    {
        platform::InstalledWelcomeSources sources(m_sound.effectSounds(), m_sound.effectOutput(),
                                                  platform::installedResourcesFolder());
        onboarding::playWelcomeSound(sources);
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

    QWidget* buildHomeScreen(Router& router, QSettings& memory, QWidget* parent) override
    {
        if (!m_state || !m_controller)
            return nullptr;
        if (!m_homeActions) {
            m_homeEngine = std::make_unique<home::EngineForHome>(*m_controller);
            m_homeActions = std::make_unique<home::HomeActions>(*m_state, *m_homeEngine, m_sound.effectSounds());
        }
        SoundBank& sounds = m_sound.effectSounds();
        return new ui::DashboardView(
            ui::HomeServices{
                .state = *m_state,
                .engine = *m_homeEngine,
                .actions = *m_homeActions,
                .sounds = sounds,
                .router = router,
                .clock = m_clock,
                .calendar = m_userCalendar.source(),
                .fractionalHour = [](TimePoint moment) { return HomeClock::hour(moment); },
                .power = m_powerSupplies,
                .lidGuardInstalled = [this] { return m_lidGuard && m_lidGuard->isInstalled(); },
                .idleGuard = [this] {
                    ui::IdleGuardSnapshot snapshot;
                    if (m_idleGuard && m_idleGuard->isOn()) {
                        const IdleGuardState& state = m_idleGuard->state();
                        snapshot.on = true;
                        snapshot.countingDown = state.kind == IdleGuardState::Kind::watching && state.idle >= 60;
                        snapshot.status = m_idleGuard->shortStatus();
                    }
                    return snapshot;
                },
                .weather = &homeWeather(),
                .updates = &m_updates,
                .recall = [&memory](const std::string& key) -> std::optional<std::string> {
                    const QVariant value = memory.value(QString::fromStdString(key));
                    return value.isValid() ? std::optional(value.toString().toStdString()) : std::nullopt;
                },
                .remember = [&memory](const std::string& key, const std::string& value) {
                    memory.setValue(QString::fromStdString(key), QString::fromStdString(value));
                },
                .companionTouched = [&sounds](bool asleep, bool wilted) { sounds.companionTouched(asleep, wilted); },
                .companion = ui::homeCompanionHooks(ui::desktopTossServices(m_timers, sounds)),
            },
            std::nullopt, parent);
    }

    QWidget* buildWeatherScreen(Router& router, QWidget* parent) override
    {
        if (!m_state || !m_controller)
            return nullptr;
        AlarmController& controller = *m_controller;
        return new ui::WeatherView(
            router,
            ui::WeatherView::Sources{
                .weather = homeWeather(),
                .settings = [this] { return m_state ? m_state->settings() : Settings{}; },
                .nextAlarm = [&controller](TimePoint from) -> std::optional<TimePoint> {
                    const auto next = controller.scheduler().nextFireDate(from);
                    return next ? std::optional<TimePoint>(next->second) : std::nullopt;
                },
                .stateChanged = &stateChanged,
                .now = [this] { return m_clock.now(); },
                .calendar = m_userCalendar.source(),
            },
            parent);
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
    // One cache for every screen that shows weather, made with the first.
    HomeWeather& homeWeather()
    {
        if (!m_homeWeather)
            m_homeWeather = std::make_unique<HomeWeather>(m_weather, m_weather.authorization(), m_weatherPreference,
                                                          m_clock);
        return *m_homeWeather;
    }

    // Made with the engine and before its first look ahead, which hands the
    // guard the next alarm for the overnight window.
    void startLidGuard()
    {
        m_lidGuardStore = std::make_unique<AppStateLidGuardStore>(*m_state);
        AlarmController& controller = *m_controller;
        m_lidGuard = std::make_unique<ZezIzozaZoduvav>(
            ZezIzozaZoduvav::Services{
                .clock = m_clock,
                .timers = m_timers,
                .store = *m_lidGuardStore,
                .requestFile = m_lidRequest,
                .helper = m_lidHelper,
                .installer = m_lidInstaller,
                .formatMoment = [](TimePoint moment) { return platform::abbreviatedDateShortTime(moment); },
                .processId = static_cast<std::int32_t>(::getpid()),
                .userId = static_cast<std::uint32_t>(::getuid())},
            ZezIzozaZoduvav::Engine{
                .isRingActive = [&controller] { return controller.isRingingActive() || controller.isSnoozePending(); },
                .nextFireDate = [&controller](TimePoint from) -> std::optional<TimePoint> {
                    const auto next = controller.scheduler().nextFireDate(from);
                    return next ? std::optional<TimePoint>(next->second) : std::nullopt;
                }});
        m_controller->setLidGuard(m_lidGuard.get());
    }

    const Clock& m_clock;
    TimerService& m_timers;
    ShellCallbacks* m_delegate = nullptr;
    platform::PosixStateStorage m_storage;
    UserCalendar m_userCalendar{m_clock};
    platform::LocalTimeWatch m_zoneWatch{[this] { m_userCalendar.zoneMayHaveChanged(); }};

    platform::SoundServices m_sound;
    VolumeRestoredOnExit m_volume;
    platform::LinuxPowerManager m_power;
    platform::DesktopIdleTime m_idleTime;
    platform::SystemdLaunchAgent m_launchAgent{m_clock, m_userCalendar.source()};
    std::unique_ptr<ui::ScreenImmersion> m_immersion;
    ui::RingingWindowController m_ringWindows;
    std::unique_ptr<OtherWindowList> m_otherWindows = makeOtherWindowList();
    ui::HardcorePositionMemory m_userDefaults{userDefaultsFile(m_storage.directory())};
    ui::HardcoreCheckPanel m_hardcorePanel;
    DeviceWeather m_weather;
    SettingsWeatherPreference m_weatherPreference{m_state};
    platform::PowerSupplies m_powerSupplies;
    platform::LogindLidState m_lid;
    platform::QtInputMonitor m_input;
    LogindSleepEvents m_sleepEvents;
    Connection m_wakeConnection;

    std::unique_ptr<AppState> m_state;
    std::unique_ptr<platform::VideoTitleLookup> m_videoTitles; // made on the first lookup
    std::unique_ptr<editor::StoreEditorServices> m_editorServices;
    std::unique_ptr<StoreForEngine> m_engineStore;
    std::unique_ptr<AlarmController> m_controller;
    std::unique_ptr<AppStateSettingsStore> m_settingsStore;
    std::unique_ptr<SettingsWriter> m_settingsWriter;
    std::string m_systemText;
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
    Connection m_moodConnection;
    // The home screen's view of the engine, made with its first screen.
    std::unique_ptr<home::EngineForHome> m_homeEngine;
    std::unique_ptr<home::HomeActions> m_homeActions;
    // The forecast of the home and weather screens, made with the first of them.
    std::unique_ptr<HomeWeather> m_homeWeather;
    platform::SelfUpdate m_updates{platform::SelfUpdate::Hooks{
        .isRingingActive = [this] { return isRingingActive(); },
        .isSnoozePending = [this] { return isSnoozePending(); },
        .stopGuards =
            [this] {
                stopIdleGuard();
                stopAllLidProtection();
            },
        .beforeExit =
            [this] {
                restoreRingVolume();
                persistState();
            },
    }};
    Connection m_updatesConnection;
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
