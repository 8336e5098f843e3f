#pragma once

#include "core/model/Garden.h"
#include "core/ports/Clock.h"
#include "core/util/Signal.h"

#include <optional>
#include <string>
#include <vector>

namespace quellora::app {

// What the shell shows of the running program, read at the moment it is
// needed. Before the engine runs, the stored state reads as the defaults.
class ShellReadOuts {
public:
    struct NextAlarm {
        TimePoint when;
        std::string time; // as the user's clock shows it
    };
    struct UpdateOffer {
        std::string shown;
        bool installing = false;
    };

    virtual ~ShellReadOuts() = default;

    virtual bool isRingingActive() const = 0;
    virtual bool isSnoozePending() const = 0;
    virtual std::optional<NextAlarm> nextAlarm(TimePoint now) const = 0;
    virtual std::optional<bool> showNextAlarmInMenuBar() const = 0;
    virtual bool showInTaskbar() const = 0;
    virtual bool onboardingComplete() const = 0;
    virtual int companionStage() const = 0;
    virtual bool gardenWilted() const = 0;
    virtual std::optional<std::string> idleGuardStatus() const = 0; // present while the Idle Guard is on
    virtual std::optional<UpdateOffer> updateOffer() const = 0;
    virtual bool hasUpdateFeed() const = 0;
    // The last check got the feed's answer; false after one that failed,
    // whatever an earlier check learnt.
    virtual bool updateFeedAnswered() const = 0;
    virtual std::string currentVersion() const = 0;

    // Fired after any change of the stored state that the shell shows.
    Signal<> stateChanged;
};

} // namespace quellora::app
