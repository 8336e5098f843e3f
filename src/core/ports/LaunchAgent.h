#pragma once

#include "core/model/Alarm.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quellora {

// What the per-user launch agent is written from.
struct LaunchAgentSchedule {
    std::vector<Alarm> alarms;
    // Hours before each repeating alarm at which overnight protection starts
    // the program; absent when that protection is off.
    std::optional<std::int64_t> overnightLeadHours;
};

// Keeps the launch agent that starts the program at login and at alarm times
// in step with the alarms. sync() returns at once: the write happens off the
// main loop, one at a time, and when several schedules arrive while one is
// being written only the newest is written next, so the last schedule handed
// in is always the one that ends up on disk.
class LaunchAgent {
public:
    virtual ~LaunchAgent() = default;

    virtual void sync(LaunchAgentSchedule schedule) = 0;
    // Takes the agent away: the program is no longer started at login or at
    // alarm times. Queued with sync(): whichever was asked last wins.
    virtual void uninstall() = 0;
    // True when the last schedule written could not be (the writer logged
    // why) and no removal came after it: the agent on disk is out of step
    // until a later sync succeeds. Safe to ask from the main loop while a
    // write is under way; it then tells the outcome of the one before.
    virtual bool syncFailed() const = 0;
};

} // namespace quellora
