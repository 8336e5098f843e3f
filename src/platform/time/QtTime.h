#pragma once

#include "core/ports/Clock.h"
#include "core/ports/TimerService.h"
#include "core/time/TimerCadence.h"

#include <QObject>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quellora::platform {

// The wall clock.
class SystemClock final : public Clock {
public:
    TimePoint now() const override;
};

// Timers and posted tasks on the Qt main loop.
//
// Timers count the time the computer spends suspended: a 5-minute snooze that
// sleeps through 30 minutes is due the moment the computer wakes, not 5
// minutes after. Qt's own timers run on the monotonic clock, which stops while
// suspended, so each timer here is a timerfd on CLOCK_BOOTTIME watched by the
// main loop (a QTimer only where the kernel refuses the timerfd).
//
// A timer armed with a tolerance may fire up to that much after its time: it
// fires together with another timer whose time falls in that span, and
// otherwise at its time, where the timers whose spans hold that instant join
// it, so periodic timers of different periods share their wakeups instead of
// each waking the program. A repeating timer keeps its own period all the
// same: each time is one interval after the previous time, not after the
// previous (maybe delayed) firing.
class QtTimerService final : public QObject, public TimerService {
    Q_OBJECT
public:
    explicit QtTimerService(QObject* parent = nullptr);
    ~QtTimerService() override;

    void post(Callback task) override;
    std::uint64_t scheduleOnce(Millis delay, Millis tolerance, Callback callback) override;
    std::uint64_t scheduleRepeating(Millis interval, Millis tolerance, Callback callback) override;
    void cancel(std::uint64_t id) override;
    bool isArmed(std::uint64_t id) const override;
    Millis remaining(std::uint64_t id) const override;
    // When a timer with a tolerance is next due and the instant it is armed
    // for, on the boot clock; absent for other timers, whose period the
    // kernel keeps.
    std::optional<WakeupPlan::Firing> plannedFiring(std::uint64_t id) const;

private:
    class Entry;
    std::uint64_t arm(Millis delay, Millis interval, Millis tolerance, bool repeating, Callback callback);
    void fire(std::uint64_t id);
    // Arms timer `id` (and any timer it draws in) for its next firing.
    void place(std::uint64_t id, TimerInstant due);

    std::uint64_t m_nextId = 1;
    std::map<std::uint64_t, std::unique_ptr<Entry>> m_timers;
    WakeupPlan m_plan;
    // Cancelled timers wait here until the loop is out of their signal.
    std::vector<std::unique_ptr<Entry>> m_cancelled;
};

} // namespace quellora::platform
