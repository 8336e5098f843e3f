#include "app/EngineEnvironment.h"

#include "app/AppDelegate.h"
#include "core/model/Alarm.h"
#include "core/model/Garden.h"
#include "core/model/Settings.h"
#include "core/shell/AppLinks.h"
#include "core/shell/BuildInfo.h"

namespace quellora::app {

namespace {

class EngineEnvironment final : public ShellEnvironment {
public:
    EngineEnvironment(const Clock& clock, TimerService& timers) : m_clock(clock), m_timers(timers) {}

    void startEngine() override {}
    void startIdleGuard() override {}
    void startUpdates() override {}
    void syncLaunchAgent() override {}

    bool isRingingActive() const override { return false; }
    bool isSnoozePending() const override { return false; }
    std::optional<NextAlarm> nextAlarm(TimePoint) const override { return std::nullopt; }
    std::optional<bool> showNextAlarmInMenuBar() const override { return m_settings.showNextAlarmInMenuBar; }
    bool showInTaskbar() const override { return m_settings.showInDock; }
    bool onboardingComplete() const override { return m_settings.hasCompletedOnboarding; }
    int companionStage() const override { return m_garden.stage(); }
    bool gardenWilted() const override { return m_garden.currentStreak == 0 && m_garden.totalWakeUps > 0; }
    std::optional<std::string> idleGuardStatus() const override { return std::nullopt; }
    std::optional<UpdateOffer> updateOffer() const override { return std::nullopt; }
    bool hasUpdateFeed() const override { return false; }
    bool updateFeedAnswered() const override { return false; }
    std::string currentVersion() const override { return build::shortVersion().value_or("dev"); }

    void refreshDecayIfNeeded() override {}
    void checkForUpdates(bool, std::function<void()> done) override
    {
        if (done)
            m_timers.post(std::move(done));
    }
    void installOfferedUpdate() override {}
    void completeOnboarding() override
    {
        m_settings.hasCompletedOnboarding = true;
        stateChanged();
    }

    void stopIdleGuard() override {}
    void stopAllLidProtection() override {}
    void restoreRingVolume() override {}
    void persistState() override {}

    void attach(AppDelegate* delegate) { m_delegate = delegate; }

private:
    const Clock& m_clock;
    TimerService& m_timers;
    AppDelegate* m_delegate = nullptr;
    Settings m_settings;
    Garden m_garden;
};

} // namespace

std::unique_ptr<ShellEnvironment> makeEngineEnvironment(const Clock& clock, TimerService& timers)
{
    return std::make_unique<EngineEnvironment>(clock, timers);
}

void attachShell(ShellEnvironment& environment, AppDelegate* delegate)
{
    static_cast<EngineEnvironment&>(environment).attach(delegate);
}

AppRoute newAlarmEditorRoute()
{
    return AppRoute::editor(Alarm{});
}

} // namespace quellora::app
