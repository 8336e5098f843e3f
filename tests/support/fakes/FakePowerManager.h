#pragma once

#include "core/ports/PowerManager.h"

#include <vector>

namespace quellora::testing {

// Holds as flags, with counts of how many holds were newly taken.
class FakePowerManager final : public PowerManager {
public:
    void preventSleepUntilAlarm() override
    {
        if (!preFireHeld) {
            preFireHeld = true;
            ++preFireTaken;
        }
    }
    void releasePreFireHold() override { preFireHeld = false; }
    void holdAwakeForRinging() override
    {
        if (!ringingHeld) {
            ringingHeld = true;
            ++ringingTaken;
        }
    }
    void releaseRingingHold() override { ringingHeld = false; }
    bool scheduleWake(TimePoint moment) override
    {
        scheduledWakes.push_back(moment);
        return acceptWakes;
    }
    void cancelScheduledWakes() override
    {
        ++cancelCalls;
        scheduledWakes.clear();
    }

    bool preFireHeld = false;
    bool ringingHeld = false;
    int preFireTaken = 0;
    int ringingTaken = 0;
    bool acceptWakes = true;
    int cancelCalls = 0;
    // Wakes scheduled since the last cancel, in order.
    std::vector<TimePoint> scheduledWakes;
};

} // namespace quellora::testing
