#pragma once

#include "core/ports/Clock.h"

#include <optional>

namespace quellora {

// The app side of the lid guard, as the ring controller drives it.
class LidGuard {
public:
    virtual ~LidGuard() = default;

    // A ring, snooze or wake-up check needs the computer to stay up even with
    // the lid closed (does nothing unless the guard is on and installed).
    virtual void startProtection() = 0;
    // That flow is over; overnight protection is re-evaluated.
    virtual void stopAlarmProtection() = 0;
    // The next alarm changed (absent: none); re-evaluates overnight protection.
    virtual void refreshOvernightSchedule(std::optional<TimePoint> nextAlarmDate) = 0;
};

} // namespace quellora
