#pragma once

#include "core/engine/RingRequest.h"
#include "core/guards/IdleGuardStatus.h"
#include "core/ports/Clock.h"
#include "core/ports/IdleGuardControl.h"
#include "core/ports/TimerService.h"
#include "core/time/Calendar.h"
#include "core/util/Signal.h"

#include <functional>
#include <optional>
#include <string>

namespace quellora {

class IdleGuardHold;
class IdleGuardStore;
class IdleTime;
class SystemSleepEvents;

// Rings the chosen alarm when nobody has touched the computer for the set
// number of minutes inside the configured window, evaluating every 10 s. The
// composition root owns the one instance. Main thread only.
class IdleGuardManager final : public IdleGuardControl {
public:
    // What the guard needs of the alarm engine.
    struct Engine {
        // A ringing session in any phase is up, or a snooze is pending.
        std::function<bool()> isRingActive;
        // The next scheduled fire after the given moment, if any.
        std::function<std::optional<TimePoint>(TimePoint)> nextScheduledFire;
        // Starts a ring.
        std::function<void(const RingRequest&)> ring;
    };

    struct Services {
        const Clock& clock;
        TimerService& timers;
        std::function<Calendar()> calendar;
        const IdleTime& idleTime;
        IdleGuardHold& hold;
        SystemSleepEvents& sleepEvents;
        IdleGuardStore& store;
    };

    static constexpr Seconds tickInterval{10};
    static constexpr Millis tickTolerance{2000};
    // The guard stands aside this close before a scheduled alarm.
    static constexpr Seconds scheduledAlarmClearance{180};
    // Idle time below this after an unanswered ring means the user is back.
    static constexpr Seconds returnIdleLimit{30};
    // Below a minute of stillness the guard keeps the computer free to sleep.
    static constexpr Seconds holdFromIdle{60};

    IdleGuardManager(Services services, Engine engine);
    ~IdleGuardManager() override;
    IdleGuardManager(const IdleGuardManager&) = delete;
    IdleGuardManager& operator=(const IdleGuardManager&) = delete;

    // Starts the evaluation timer and the wake watch, then evaluates at once.
    void start();
    // Stops both and drops the hold; the state and flags stay as they are.
    void stop();

    bool isTicking() const override { return m_isTicking; }
    void tick() override;
    void setAwaitingReturn(bool awaiting) override { m_awaitingReturn = awaiting; }
    bool awaitingReturn() const { return m_awaitingReturn; }

    const IdleGuardState& state() const { return m_state; }
    bool isHoldingAwake() const { return m_holdingAwake; }
    bool isOn() const;
    std::string statusText() const;
    std::string shortStatus() const;

    // Once per change of state().
    Signal<> stateChanged;

private:
    void evaluate();
    void trigger(const Alarm& alarm, double countedSeconds, TimePoint now);
    void settle(IdleGuardState::Kind kind);
    void setState(const IdleGuardState& state);
    void dropHold();
    void updateHold(double idleSeconds, const IdleGuardConfig& config);
    IdleGuardConfig currentConfig() const;

    Services m_services;
    Engine m_engine;
    IdleGuardState m_state;
    Timer m_timer;
    Connection m_wakeConnection;
    bool m_isTicking = false;
    bool m_holdingAwake = false;
    std::optional<TimePoint> m_watchStartedAt;
    bool m_awaitingReset = false;
    bool m_awaitingReturn = false;
    Lifetime m_lifetime;
};

} // namespace quellora
