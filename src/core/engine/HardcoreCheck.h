#pragma once

#include "core/engine/RingRequest.h"
#include "core/ports/TimerService.h"
#include "core/util/Signal.h"

#include <chrono>
#include <optional>
#include <vector>

namespace quellora {

class EngineContext;

// The hardcore check after a ring: five active minutes at the computer. A
// minute without activity rings the alarm again; the five minutes end the
// flow. Activity is the program's own input and, where the system reports
// it, the system idle time.
class HardcoreCheck {
public:
    static constexpr Millis duration = std::chrono::minutes(5);
    static constexpr Millis idleLimit = std::chrono::minutes(1);

    explicit HardcoreCheck(EngineContext& context);

    // `ring` is the request of the ring the check follows; a failed check
    // rings it again. Held back while another flow is on screen.
    void start(const RingRequest& ring);

private:
    void startActivityMonitors();
    void registerActivity();
    void tick(RingingSession& session);
    void fail();
    void complete();
    enum class Hud { dismiss, keep };
    void cleanUp(Hud hud);

    EngineContext& m_context;
    std::optional<RingRequest> m_ring;
    std::optional<TimePoint> m_start;
    std::optional<TimePoint> m_lastActivity;
    std::optional<double> m_systemIdleBaseline;
    std::vector<Connection> m_activityMonitors;
    Timer m_tickTimer;
};

} // namespace quellora
