#pragma once

#include "core/engine/RingAudio.h"
#include "core/ports/Clock.h"
#include "core/ports/TimerService.h"
#include "core/util/Signal.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace quellora {

class EngineContext;
class RingAttention;
class RingingSession;

// A ring survives sleep: the sound stops before the system sleeps, and after
// the wake the windows are rebuilt on the current displays and the sound comes
// back at the level the ring's phase calls for. A 2 s watch brings back a
// sound that stopped for any other reason. Recovery restarts the sound only:
// the ring's escalation and limit go on counting from the ring's start.
class SleepRecovery {
public:
    static constexpr Millis healthInterval{2000};
    static constexpr Millis wakeSettleDelay{800};
    static constexpr Millis sleptLongEnoughToEscalate = std::chrono::seconds(30);

    SleepRecovery(EngineContext& context, RingAudio& audio, RingAttention& attention);

    // A sunrise whose alarm time passed during sleep becomes the ring itself.
    std::function<void(const std::shared_ptr<RingingSession>&, Loudness)> onSunriseOverslept;

    void installPowerObservers();
    void startAudioHealthWatch();

private:
    // The watch runs only while a flow is on screen, so an idle program wakes
    // no more often than the scheduler's pass.
    void updateAudioHealthWatch();
    enum class Recovery { ifUnhealthy, always };
    void systemWillSleep();
    void systemDidWake();
    void recoverAfterWake();
    void recoverAudio(const std::shared_ptr<RingingSession>& session, Recovery when);

    EngineContext& m_context;
    RingAudio& m_audio;
    RingAttention& m_attention;
    Connection m_willSleep;
    Connection m_didWake;
    Connection m_sessionWatch;
    Timer m_healthTimer;
    Timer m_wakeTimer;
    std::optional<TimePoint> m_sleepBeganAt;
    int m_transition = 0;
    bool m_observersInstalled = false;
    bool m_healthWatchWanted = false;
    bool m_sleeping = false;
    bool m_recovering = false;
};

} // namespace quellora
