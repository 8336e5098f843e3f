#pragma once

#include "core/ports/Clock.h"

namespace quellora {

// Keep-awake holds and scheduled hardware wakes of the ring controller. Each
// hold is taken at most once: taking a held one does nothing, releasing a
// free one does nothing, and a release followed by a take makes a new hold.
class PowerManager {
public:
    virtual ~PowerManager() = default;

    // "alarm imminent": held before an alarm, a snooze's end or a wake-up check.
    virtual void preventSleepUntilAlarm() = 0;
    virtual void releasePreFireHold() = 0;
    // "alarm ringing": held while a ring is on screen; a new hold also wakes
    // the display as user activity.
    virtual void holdAwakeForRinging() = 0;
    virtual void releaseRingingHold() = 0;

    // Asks the hardware to wake the computer at `moment`; false (and logged)
    // when refused. Earlier wakes are left alone.
    virtual bool scheduleWake(TimePoint moment) = 0;
    // Cancels every hardware wake this program scheduled.
    virtual void cancelScheduledWakes() = 0;
};

} // namespace quellora
