#pragma once

#include "core/model/Garden.h"
#include "core/ports/AppDelegateHooks.h"
#include "core/ports/Clock.h"
#include "core/util/Signal.h"

#include <functional>
#include <optional>
#include <string>

namespace quellora::editor {
class EditorServices;
}

namespace quellora::app {

// What the rest of the program asks of the shell: the engine's hooks, and the
// shell's own look when the stored state or the system's sleep asks for it.
class ShellCallbacks : public AppDelegateHooks {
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

    // Shutting down.
    virtual void stopIdleGuard() = 0;
    virtual void stopAllLidProtection() = 0;
    virtual void restoreRingVolume() = 0;
    virtual void persistState() = 0;

    // What the alarm editor works with; null until the engine has started.
    virtual editor::EditorServices* editorServices() { return nullptr; }

    // Fired after any change of the stored state that the shell shows.
    Signal<> stateChanged;
};

} // namespace quellora::app
