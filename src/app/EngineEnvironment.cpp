/*
 * Answers the shell and the screens from three sources: the devices, the self-updater and an
 * engine that is absent until startEngine(). Queries that need the engine test for it first and
 * otherwise give defaults, false, an empty optional or a null pointer, and commands to it do
 * nothing. The services handed to screens refer into the running engine and the devices, so they
 * must not outlive either. Changes in the updater are passed on through stateChanged, the same
 * signal the engine receives.
 */
#include "app/EngineEnvironment.h"

#include "core/design/HomeClock.h"
#include "core/model/Alarm.h"
#include "core/onboarding/WelcomeSound.h"
#include "core/shell/BuildInfo.h"
#include "platform/shell/OsRelease.h"
#include "platform/sound/InstalledWelcomeSources.h"
#include "ui/companion/HomeCompanion.h"

namespace quellora::app {

// The lambdas keep only this and look the state up when called, so devices built before the engine
// see its stored values once it exists. The updater gets the same kind of hooks: it can ask about
// ringing and snoozing, stop both guards, and restore the volume and save the state before an
// exit.
EngineEnvironment::EngineEnvironment(const Clock& clock, TimerService& timers)
    : m_devices(clock, timers,
                EngineDevices::StoredState{
                    .settings = [this] { return settings(); },
                    .growthPoints = [this] { return garden().growthPoints; },
                })
    , m_updates(platform::SelfUpdate::Hooks{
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
      })
    , m_updatesConnection(m_updates.changed.connect([this] { stateChanged(); }))
{
}

// Members go in reverse order of declaration, so the engine is destroyed before the devices it was
// built on.
EngineEnvironment::~EngineEnvironment() = default;

void EngineEnvironment::attachShell(ShellCallbacks* shell)
{
    // Kept for an engine that is started later; one already running is told directly, so the shell
    // may be attached before or after startEngine().
    m_shell = shell;
    if (m_engine)
        m_engine->attachShell(shell);
}

// The store, and with it the state file, comes up with the controller.
void EngineEnvironment::startEngine()
{
    // emplace() finishes before start(), so anything start() triggers that asks this object for
    // settings or garden already finds the engine. A second call would destroy the running engine
    // and leave references given out to it dangling.
    m_engine.emplace(m_devices, m_shell, stateChanged);
    m_engine->start();
}

void EngineEnvironment::startIdleGuard()
{
    if (m_engine)
        m_engine->idleGuard().start();
}

void EngineEnvironment::startUpdates()
{
    // Needs no engine, since the updater is a member of its own.
    m_updates.start(m_devices.clock.now());
}

// Nothing is registered for login before the user has seen the choice:
// finishing the onboarding writes or removes the agent.
void EngineEnvironment::syncLaunchAgent()
{
    if (m_engine && settings().hasCompletedOnboarding)
        m_engine->controller().syncLaunchAgentSchedule();
}

void EngineEnvironment::stopIdleGuard()
{
    if (m_engine)
        m_engine->idleGuard().stop();
}

void EngineEnvironment::stopAllLidProtection()
{
    if (m_engine)
        m_engine->lidGuard().stopAllProtection();
}

void EngineEnvironment::restoreRingVolume()
{
    m_devices.volume.restoreForExit();
}

void EngineEnvironment::persistState()
{
    if (m_engine)
        m_engine->state().persist();
}

const Settings& EngineEnvironment::settings() const
{
    // Static because a reference is returned: it must stay valid after the call when there is no
    // engine to refer to.
    static const Settings defaults;
    return m_engine ? m_engine->state().settings() : defaults;
}

Garden EngineEnvironment::garden() const
{
    return m_engine ? m_engine->state().garden() : Garden{};
}

bool EngineEnvironment::isRingingActive() const
{
    return m_engine && m_engine->controller().isRingingActive();
}

bool EngineEnvironment::isSnoozePending() const
{
    return m_engine && m_engine->controller().isSnoozePending();
}

std::optional<ShellReadOuts::NextAlarm> EngineEnvironment::nextAlarm(TimePoint now) const
{
    if (!m_engine)
        return std::nullopt;
    // No engine and no coming ring look the same to the caller: both give an empty result.
    const auto next = m_engine->controller().nextRing(now);
    if (!next)
        return std::nullopt;
    return NextAlarm{next->at, next->timeText(settings().use24HourClock)};
}

std::optional<std::string> EngineEnvironment::idleGuardStatus() const
{
    // The engine test must come first, as reading an empty optional through -> is undefined.
    if (!m_engine || !m_engine->idleGuard().isOn())
        return std::nullopt;
    return m_engine->idleGuard().shortStatus();
}

std::optional<ShellReadOuts::UpdateOffer> EngineEnvironment::updateOffer() const
{
    const auto shown = m_updates.offeredVersionText();
    if (!shown)
        return std::nullopt;
    return UpdateOffer{*shown, m_updates.isInstalling()};
}

std::string EngineEnvironment::currentVersion() const
{
    return build::shortVersion().value_or("dev");
}

void EngineEnvironment::refreshDecayIfNeeded()
{
    if (m_engine)
        m_engine->state().refreshDecayIfNeeded();
}

void EngineEnvironment::checkForUpdates(UpdateCheck check, std::function<void()> done)
{
    // Only forced passes true. The updater gets a wrapper that hands done to the timer service
    // instead of calling it on the spot, and an empty done is skipped.
    m_updates.check(check == UpdateCheck::forced, m_devices.clock.now(), [this, done = std::move(done)] {
        if (done)
            m_devices.timers.post(done);
    });
}

void EngineEnvironment::completeOnboarding()
{
    if (m_engine)
        m_engine->state().changeSettings([](Settings& changed) { changed.hasCompletedOnboarding = true; });
}

ui::StatsInput EngineEnvironment::stats() const
{
    return ui::StatsInput{garden(), m_engine ? m_engine->state().wakeHistory() : std::vector<TimePoint>{},
                          settings().use24HourClock};
}

std::optional<ui::HomeServices> EngineEnvironment::homeServices(Router& router)
{
    if (!m_engine)
        return std::nullopt;
    // The lambdas below capture this local by reference and still work after the return, because
    // such a capture binds to the engine itself and not to the local name.
    RunningEngine& engine = *m_engine;
    SoundBank& sounds = m_devices.sound.effectSounds();
    return ui::HomeServices{
        .state = engine.state(),
        .engine = engine.homeEngine(),
        .actions = engine.homeActions(),
        .sounds = sounds,
        .router = router,
        .clock = m_devices.clock,
        .calendar = m_devices.userCalendar.source(),
        .fractionalHour = [](TimePoint moment) { return HomeClock::hour(moment); },
        .power = m_devices.powerSupplies,
        .lidGuardInstalled = [&engine] { return engine.lidGuard().isInstalled(); },
        .idleGuard =
            [&engine] {
                ui::IdleGuardSnapshot snapshot;
                if (const IdleGuardManager& guard = engine.idleGuard(); guard.isOn()) {
                    const IdleGuardState& state = guard.state();
                    snapshot.on = true;
                    // Counting down needs both the watching kind and an idle value of at least 60:
                    // watching with 59 gives false, with 60 true, and another kind gives false at
                    // any value.
                    snapshot.countingDown = state.kind == IdleGuardState::Kind::watching && state.idle >= 60;
                    snapshot.status = guard.shortStatus();
                }
                return snapshot;
            },
        .weather = &engine.homeWeather(),
        .updates = &m_updates,
        .recall = {},
        .remember = {},
        .pointerMoves = &m_devices.pointerMoves,
        .companionTouched = [&sounds](bool asleep, bool wilted) { sounds.companionTouched(asleep, wilted); },
        .companion = ui::homeCompanionHooks(ui::desktopTossServices(m_devices.timers, sounds)),
    };
}

std::optional<ui::WeatherView::Sources> EngineEnvironment::weatherSources()
{
    if (!m_engine)
        return std::nullopt;
    RunningEngine& engine = *m_engine;
    // The settings and the next alarm are passed as functions, so the view reads current values at
    // each call rather than those at creation.
    return ui::WeatherView::Sources{
        .weather = engine.homeWeather(),
        .settings = [&engine] { return engine.state().settings(); },
        .nextAlarm = [&engine](TimePoint from) { return engine.controller().nextFire(from); },
        .stateChanged = &stateChanged,
        .calendar = m_devices.userCalendar.source(),
    };
}

std::optional<SettingsScreenParts> EngineEnvironment::settingsParts()
{
    if (!m_engine)
        return std::nullopt;
    // Read once and kept; an empty result is not remembered as an answer, so the next call asks
    // again.
    if (m_systemText.empty())
        m_systemText = platform::distributionText();
    return SettingsScreenParts{.state = m_engine->state(),
                               .writer = m_engine->settingsWriter(),
                               .lidGuard = &m_engine->lidGuard(),
                               .idleGuard = &m_engine->idleGuard(),
                               .hasLid = m_devices.powerSupplies.hasLid(),
                               .systemText = m_systemText,
                               .updates = &m_updates,
                               .clock = &m_devices.clock,
                               .timers = &m_devices.timers};
}

editor::EditorServices* EngineEnvironment::editorServices()
{
    return m_engine ? &m_engine->editorServices() : nullptr;
}

std::optional<onboarding::OnboardingServices> EngineEnvironment::onboardingServices()
{
    if (!m_engine)
        return std::nullopt;
    RunningEngine& engine = *m_engine;
    return onboarding::OnboardingServices{
        .state = engine.state(),
        .launchAgent = m_devices.launchAgent,
        .idleGuard = &engine.idleGuard(),
        .enableLidGuard = [&engine] { engine.lidGuard().setAutomaticEnabled(true); },
        .openNewAlarm = {},
    };
}

void EngineEnvironment::playWelcomeSound()
{
    platform::InstalledWelcomeSources sources(m_devices.sound.effectSounds(), m_devices.sound.effectOutput(),
                                              platform::installedResourcesFolder());
    onboarding::playWelcomeSound(sources);
}

// The answer itself is not needed here: asking is what brings up the prompt,
// and the grant is remembered for the weather's own requests.
void EngineEnvironment::requestLocation()
{
    m_devices.weather.location().requestLocation([](std::optional<Coordinate>) {});
}

AppRoute newAlarmEditorRoute()
{
    return AppRoute::editor(Alarm{});
}

} // namespace quellora::app
