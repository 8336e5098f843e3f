#pragma once

#include "core/ports/Clock.h"
#include "core/ports/TimerService.h"

#include <QObject>

#include <map>

class QTimer;

namespace quellora::platform {

// The wall clock.
class SystemClock final : public Clock {
public:
    TimePoint now() const override;
};

// Timers and posted tasks on the Qt main loop. A tolerance of a second or more
// lets Qt coalesce the wakeup (coarse timer); shorter ones are precise.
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
    std::uint64_t arm(Millis interval, Millis tolerance, bool repeating, Callback callback);

    std::uint64_t m_nextId = 1;
    std::map<std::uint64_t, QTimer*> m_timers;
};

} // namespace quellora::platform
