#pragma once

#include "HelperStatus.h"
#include "RequestCheck.h"
#include "SleepLock.h"
#include "SystemBus.h"

#include <csignal>
#include <optional>
#include <string>

namespace quellora::lidguard {

// Where the helper looks; fixed when it is built, never taken from its
// command line or environment, since it runs as root.
struct HelperPlaces {
    std::string base;              // /var/lib/Dovrel/DezAzizu
    std::string powerSupplyFolder; // /sys/class/power_supply
    std::string thermalFolder;     // /sys/class/thermal
    bool busFromEnvironment = false;
};

// Exit statuses of a run.
constexpr int exitFinished = 0;   // no valid request (any more), or a stop
constexpr int exitLockFailed = 1; // sleep could not be turned off

// One run of the helper: keeps logind from sleeping on a closed lid while
// the user's request stays fresh, then lets it sleep again and exits. While
// the battery is low or the computer runs hot it lets sleep come back but
// keeps running and checking, and holds sleep off again once that passes.
class LidGuardHelper {
public:
    LidGuardHelper(HelperPlaces places, uid_t expectedUid);

    int run();
    // The session of a valid request, or nothing.
    std::optional<std::string> validRequest();
    // Whether sleep is off now (the lock is held).
    bool ensureOverride();
    void restoreIfOwned();
    bool batteryTooLow();
    bool tooHot() const;

    // Set from a signal handler: ends the loop at its next check.
    static volatile std::sig_atomic_t s_stopRequested;

    static constexpr const char* markerName = "owns-sleep-override";

private:
    int finish(HelperState state, HelperReason reason, int status);
    std::optional<HelperReason> reasonToLetGo();
    void letGo(HelperReason reason);
    bool markerExists() const;
    void removeMarker() const;
    void reportStatus(HelperState state, HelperReason reason) const;
    // The status as earlier helpers left it, where every user could read it.
    void removeOldStatus() const;

    HelperPlaces m_places;
    RequestLocation m_location;
    SystemBus m_bus;
    SleepLock m_lock;
    bool m_ownsOverride = false;
    // Why sleep was let back in, while that lasts.
    std::optional<HelperReason> m_lettingGoFor;
};

} // namespace quellora::lidguard
