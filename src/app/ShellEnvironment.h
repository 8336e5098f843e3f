#pragma once

#include "core/model/Garden.h"
#include "core/onboarding/OnboardingFinish.h"
#include "core/ports/AppDelegateHooks.h"
#include "core/ports/Clock.h"
#include "core/settings/SettingsPorts.h"
#include "core/settings/SettingsScreenParts.h"
#include "core/util/Signal.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QSettings;
class QWidget;

namespace quellora {
class Router;
}

namespace quellora::editor {
class EditorServices;
}

namespace quellora::app {

// What the rest of the program asks of the shell: the engine's hooks, and the
// shell's own look when the stored state or the system's sleep asks for it.
class ShellCallbacks : public AppDelegateHooks, public SettingsShell {
public:
    virtual void refreshMoodIcons() = 0;
    // The program became active or the system woke: decay and mood icons.
    virtual void didBecomeActive() = 0;
};

// What the application delegate reads from and asks of the rest of the
// program: the store, the ring controller, the Idle Guard, the lid guard and
// the update services. The composition root supplies the real one; tests a fake.
class ShellEnvironment {
public:
    struct NextAlarm {
        TimePoint when;
        std::string time; // as the user's clock shows it
    };
    struct UpdateOffer {
        std::string shown;
        bool installing = false;
    };
    enum class UpdateCheck {
        whenDue, // at most once a day
        forced,  // the user asked
    };

    virtual ~ShellEnvironment() = default;

    // The shell that the engine and the store call back; null detaches it
    // before the shell goes away.
    virtual void attachShell(ShellCallbacks* shell) = 0;

    // Start-up, in the order the delegate calls them.
    virtual void startEngine() = 0;       // the ring controller's observers and the scheduler
    virtual void startIdleGuard() = 0;
    virtual void startUpdates() = 0;      // drop a stale download, then check (at most daily)
    virtual void syncLaunchAgent() = 0;   // when the user wants the program started at login

    // Reads, at the moment they are needed.
    virtual bool isRingingActive() const = 0;
    virtual bool isSnoozePending() const = 0;
    virtual std::optional<NextAlarm> nextAlarm(TimePoint now) const = 0;
    virtual std::optional<bool> showNextAlarmInMenuBar() const = 0;
    virtual bool showInTaskbar() const = 0;
    virtual bool onboardingComplete() const = 0;
    virtual int companionStage() const = 0;
    virtual bool gardenWilted() const = 0;
    virtual Garden garden() const = 0;
    // The statistics screen's history; empty where there is no store.
    virtual std::vector<TimePoint> wakeHistory() const { return {}; }
    virtual bool use24HourClock() const { return false; }
    virtual std::optional<std::string> idleGuardStatus() const = 0; // present while the Idle Guard is on
    virtual std::optional<UpdateOffer> updateOffer() const = 0;
    virtual bool hasUpdateFeed() const = 0;
    virtual bool updateFeedAnswered() const = 0;
    virtual std::string currentVersion() const = 0;

    // Requests.
    virtual void refreshDecayIfNeeded() = 0;
    virtual void checkForUpdates(UpdateCheck check, std::function<void()> done) = 0;
    virtual void installOfferedUpdate() = 0;
    // The first-run introduction is done.
    virtual void completeOnboarding() = 0;
    // What finishing the first-run walk acts on; absent where there is no
    // store (the walk then only marks itself done).
    virtual std::optional<onboarding::OnboardingServices> onboardingServices() { return std::nullopt; }
    // A notebook: the walk offers the lid guard's strength.
    virtual bool hasLid() const { return false; }
    virtual void playWelcomeSound() {}
    // Asks once for the computer's position, so the system shows its
    // permission prompt; the weather keeps the grant for its forecasts.
    virtual void requestLocation() {}

    // Shutting down.
    virtual void stopIdleGuard() = 0;
    virtual void stopAllLidProtection() = 0;
    virtual void restoreRingVolume() = 0;
    virtual void persistState() = 0;

    // The home screen over the store and the engine, once the engine runs;
    // null before that (the root view then shows its backdrop alone).
    virtual QWidget* buildHomeScreen(Router&, QSettings&, QWidget*) { return nullptr; }

    // What the settings screen works with; absent before the engine runs.
    virtual std::optional<SettingsScreenParts> settingsScreenParts() { return std::nullopt; }
    // The weather screen over the weather cache, once the engine runs; null
    // before that (the root view then shows its backdrop alone).
    virtual QWidget* buildWeatherScreen(Router&, QWidget*) { return nullptr; }
    // What the alarm editor works with; null until the engine has started.
    virtual editor::EditorServices* editorServices() { return nullptr; }

    // Fired after any change of the stored state that the shell shows.
    Signal<> stateChanged;
};

} // namespace quellora::app
