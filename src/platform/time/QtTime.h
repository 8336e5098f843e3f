#pragma once

#include "core/ports/Clock.h"
#include "core/ports/TimerService.h"

#include <QObject>

#include <map>
#include <memory>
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
// A timer armed with a tolerance may fire up to that much after its time:
// it fires together with another timer whose time falls in that span, and
// otherwise at the span's end, which lets periodic timers of different periods
// drift together and share their wakeups instead of each waking the program.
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

private:
    class Entry;
    std::uint64_t arm(Millis delay, Millis interval, Millis tolerance, bool repeating, Callback callback);
    void fire(std::uint64_t id);
    void place(Entry& entry);

    std::uint64_t m_nextId = 1;
    std::map<std::uint64_t, std::unique_ptr<Entry>> m_timers;
    // Cancelled timers wait here until the loop is out of their signal.
    std::vector<std::unique_ptr<Entry>> m_cancelled;
};

} // namespace quellora::platform
