#pragma once

#include <functional>

namespace quellora::app {

// What the shell asks the running program to do for the user.
class ShellRequests {
public:
    enum class UpdateCheck {
        whenDue, // at most once a day
        forced,  // the user asked
    };

    virtual ~ShellRequests() = default;

    virtual void refreshDecayIfNeeded() = 0;
    // `done` comes on a turn of the main loop of its own, also when the check
    // did not go out.
    virtual void checkForUpdates(UpdateCheck check, std::function<void()> done) = 0;
    virtual void installOfferedUpdate() = 0;
    // The first-run introduction is done.
    virtual void completeOnboarding() = 0;
};

} // namespace quellora::app
