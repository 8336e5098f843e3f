#pragma once

#include "UniqueFd.h"

typedef struct sd_bus sd_bus;

namespace quellora::lidguard {

// logind's block lock on sleep, idle and the lid switch. logind keeps it
// while a copy of its descriptor is open, so it ends with this process
// however the process ends: a crash never leaves sleep turned off.
class SleepLock {
public:
    static constexpr const char* what = "sleep:idle:handle-lid-switch";
    static constexpr const char* who = "Quellora";
    static constexpr const char* why = "Razu-Rodaru keeps the computer awake for an alarm";

    bool held() const { return m_fd.valid(); }
    // Asks logind for the lock; whether it is held now.
    bool take(sd_bus* bus);
    // Closing the only copy of the descriptor ends the lock.
    void release() { m_fd.reset(); }

private:
    UniqueFd m_fd;
};

} // namespace quellora::lidguard
