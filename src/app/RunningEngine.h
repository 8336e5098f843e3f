#pragma once

#include "app/LateLink.h"
#include "app/StoreForEngine.h"
#include "app/StoredWeatherPreference.h"
#include "core/editor/StoreEditorServices.h"
#include "core/engine/AlarmController.h"
#include "core/guards/AppStateIdleGuardStore.h"
#include "core/guards/AppStateLidGuardStore.h"
#include "core/guards/IdleGuardManager.h"
#include "core/guards/ZezIzozaZoduvav.h"
#include "core/home/HomeActions.h"
#include "core/home/HomeEngine.h"
#include "core/settings/AppStateSettingsStore.h"
#include "core/settings/SettingsWriter.h"
#include "core/store/AppState.h"
#include "core/util/Signal.h"
#include "core/weather/HomeWeather.h"

#include <memory>

namespace quellora::platform {
class VideoTitleLookup;
}

namespace quellora::app {

class ShellCallbacks;
struct EngineDevices;

// The alarm clock at work: the store read from the state file, the ring
// controller over it, the lid guard and the Idle Guard, and what the screens
// work on. Made whole, in the order of its members, once the program starts
// its engine; the devices and the shell outlive it.
class RunningEngine {
public:
    RunningEngine(EngineDevices& devices, ShellCallbacks* shell, Signal<>& stateChanged);
    ~RunningEngine();
    RunningEngine(const RunningEngine&) = delete;
    RunningEngine& operator=(const RunningEngine&) = delete;

    // The observers, the audio health watch and the scheduler's first pass.
    void start();
    // Null detaches the shell before it goes away.
    void attachShell(ShellCallbacks* shell);

    AppState& state() { return m_state; }
    const AppState& state() const { return m_state; }
    AlarmController& controller() { return m_controller; }
    const AlarmController& controller() const { return m_controller; }
    SettingsWriter& settingsWriter() { return m_settingsWriter; }
    ZezIzozaZoduvav& lidGuard() { return m_lidGuard; }
    IdleGuardManager& idleGuard() { return m_idleGuard; }
    const IdleGuardManager& idleGuard() const { return m_idleGuard; }
    home::EngineForHome& homeEngine() { return m_homeEngine; }
    home::HomeActions& homeActions() { return m_homeActions; }
    HomeWeather& homeWeather() { return m_homeWeather; }
    editor::StoreEditorServices& editorServices() { return m_editorServices; }

private:
    void lookUpVideoTitle(const std::string& videoId, std::function<void(std::optional<std::string>)> done);

    ShellCallbacks* m_shell;
    AppState m_state;
    StoreForEngine m_engineStore{m_state};
    AlarmController m_controller;
    AppStateSettingsStore m_settingsStore{m_state};
    // Made with the engine and before its first look ahead, which hands the
    // lid guard the next alarm for the overnight window.
    AppStateLidGuardStore m_lidGuardStore{m_state};
    ZezIzozaZoduvav m_lidGuard;
    // One Idle Guard for the program's whole life; it runs once started.
    AppStateIdleGuardStore m_idleGuardStore{m_state};
    IdleGuardManager m_idleGuard;
    SettingsWriter m_settingsWriter;
    LateLink<AlarmController, LidGuard> m_lidGuardLink{m_controller, &AlarmController::setLidGuard, m_lidGuard};
    LateLink<AlarmController, IdleGuardControl> m_idleGuardLink{m_controller, &AlarmController::setIdleGuard,
                                                                m_idleGuard};
    LateLink<AppState, IdleGuardControl> m_storeIdleGuardLink{m_state, &AppState::setIdleGuard, m_idleGuard};
    // One forecast cache for the home and weather screens.
    StoredWeatherPreference m_weatherPreference{m_state};
    HomeWeather m_homeWeather;
    home::EngineForHome m_homeEngine{m_controller};
    home::HomeActions m_homeActions;
    editor::StoreEditorServices m_editorServices;
    // Made on the first lookup, so the network stack loads only once a
    // video alarm is edited.
    std::unique_ptr<platform::VideoTitleLookup> m_videoTitles;
    Connection m_stateConnection;
    Connection m_moodConnection;
    Connection m_wakeConnection;
};

} // namespace quellora::app
