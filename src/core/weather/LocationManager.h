#pragma once

#include "core/ports/Clock.h"
#include "core/ports/PositioningSource.h"
#include "core/ports/TimerService.h"
#include "core/util/Signal.h"

#include <functional>
#include <optional>
#include <vector>

namespace quellora {

// Finds the computer's position once per request: asks for permission when
// it was never asked, and otherwise for one coarse position. Every caller
// waiting at the time of an answer gets that same answer, and a request that
// hears nothing gives up after a time limit, so no caller waits for ever on a
// prompt nobody answers or a service that never replies.
//
// Main thread only.
class LocationManager {
public:
    using Done = std::function<void(std::optional<Coordinate>)>;

    // Long enough for a person to read and answer the permission prompt.
    static constexpr Millis defaultTimeLimit{45000};

    LocationManager(PositioningSource& source, TimerService& timers, Millis timeLimit = defaultTimeLimit);
    LocationManager(const LocationManager&) = delete;
    LocationManager& operator=(const LocationManager&) = delete;

    // Calls `done` once, later on the main loop, with a position or with
    // nothing (access refused, the service failed, or the time limit passed).
    void requestLocation(Done done);

    bool isWaiting() const { return !m_waiting.empty(); }

private:
    void authorizationChanged();
    void finish(std::optional<Coordinate> answer);

    PositioningSource& m_source;
    TimerService& m_timers;
    Millis m_timeLimit;
    std::vector<Done> m_waiting;
    Timer m_deadline;
    Connection m_authorizationConnection;
    Connection m_locatedConnection;
    Connection m_failedConnection;
    Lifetime m_lifetime;
};

} // namespace quellora
