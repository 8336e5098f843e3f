#pragma once

#include "app/EngineDevices.h"
#include "app/RunningEngine.h"
#include "app/ScreenSources.h"
#include "app/ShellEnvironment.h"
#include "core/shell/AppRoute.h"
#include "platform/update/SelfUpdate.h"

#include <optional>
#include <string>

namespace quellora::app {

// The real environment of the shell and the screens: the devices from the
// start, the engine once the launch sequence starts it. Until then the stored
// state reads as the defaults and the screens that need the engine have no
// parts.
class EngineEnvironment final : public ShellEnvironment, public ScreenSources {
public:
    EngineEnvironment(const Clock& clock, TimerService& timers);
    ~EngineEnvironment() override;
    EngineEnvironment(const EngineEnvironment&) = delete;
    EngineEnvironment& operator=(const EngineEnvironment&) = delete;

    // ShellLifeCycle
    void attachShell(ShellCallbacks* shell) override;
    void startEngine() override;
    void startIdleGuard() override;
    void startUpdates() override;
    void syncLaunchAgent() override;
    void stopIdleGuard() override;
    void stopAllLidProtection() override;
    void restoreRingVolume() override;
    void persistState() override;

    // ShellReadOuts
    bool isRingingActive() const override;
    bool isSnoozePending() const override;
    std::optional<NextAlarm> nextAlarm(TimePoint now) const override;
    std::optional<bool> showNextAlarmInMenuBar() const override { return settings().showNextAlarmInMenuBar; }
    bool showInTaskbar() const override { return settings().showInDock; }
    bool onboardingComplete() const override { return settings().hasCompletedOnboarding; }
    int companionStage() const override { return garden().stage(); }
    bool gardenWilted() const override { return garden().isWilted(); }
    std::optional<std::string> idleGuardStatus() const override;
    std::optional<UpdateOffer> updateOffer() const override;
    bool hasUpdateFeed() const override { return m_updates.checker().hasFeed(); }
    bool updateFeedAnswered() const override
    {
        return m_updates.checker().hasAnswer() && !m_updates.checker().lastCheckFailed();
    }
    std::string currentVersion() const override;

    // ShellRequests
    void refreshDecayIfNeeded() override;
    void checkForUpdates(UpdateCheck check, std::function<void()> done) override;
    void installOfferedUpdate() override { m_updates.installOffered(); }
    void completeOnboarding() override;

    // ScreenSources
    Garden garden() const override;
    ui::StatsInput stats() const override;
    Signal<>& storeChanged() override { return stateChanged; }
    std::optional<ui::HomeServices> homeServices(Router& router) override;
    std::optional<ui::WeatherView::Sources> weatherSources() override;
    std::optional<SettingsScreenParts> settingsParts() override;
    editor::EditorServices* editorServices() override;
    std::optional<onboarding::OnboardingServices> onboardingServices() override;
    bool hasLid() const override { return m_devices.powerSupplies.hasLid(); }
    void playWelcomeSound() override;
    void requestLocation() override;

private:
    // The stored settings; the defaults before the engine runs.
    const Settings& settings() const;

    ShellCallbacks* m_shell = nullptr;
    EngineDevices m_devices;
    // Made by startEngine, which is when the state file is read.
    std::optional<RunningEngine> m_engine;
    std::string m_systemText; // read with the first settings screen
    platform::SelfUpdate m_updates;
    Connection m_updatesConnection;
};

// The editor on a new, unsaved default alarm.
AppRoute newAlarmEditorRoute();

} // namespace quellora::app
