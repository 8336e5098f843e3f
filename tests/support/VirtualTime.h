#pragma once

#include "core/ports/Clock.h"
#include "core/ports/TimerService.h"
#include "core/time/TimerCadence.h"

#include <cstdint>
#include <deque>
#include <map>

namespace quellora::testing {

// A clock and main loop that only move when a test says so. Due timers fire in
// order of their firing moment (ties: the order in which they were armed),
// with now() set to that moment; posted tasks run before the next timer.
// Tolerances act as on the program's own loop: a timer with one fires where
// the program's timer service would fire it, at the end of its tolerance
// unless it shares another timer's moment. A repeating timer's moments stay
// one interval apart from its first due moment on, and moments that time
// jumped past fold into one firing.
class VirtualTime final : public Clock, public TimerService {
public:
    explicit VirtualTime(TimePoint start);

    TimePoint now() const override { return m_now; }

    void post(Callback task) override;
    std::uint64_t scheduleOnce(Millis delay, Millis tolerance, Callback callback) override;
    std::uint64_t scheduleRepeating(Millis interval, Millis tolerance, Callback callback) override;
    void cancel(std::uint64_t id) override;
    bool isArmed(std::uint64_t id) const override;
    Millis remaining(std::uint64_t id) const override;

    // Moves time forward by `span`, firing every timer that falls due on the way.
    void advance(Millis span);
    void advanceTo(TimePoint moment);
    // Runs posted tasks (and what they post) without moving time.
    void runPending();
    // Sets the clock without firing anything (a clock change, a sleep).
    void jumpTo(TimePoint moment) { m_now = moment; }
    // Sets the clock the way the real loop sees a clock change or a suspend:
    // timers run on a monotonic clock, so each keeps the delay it had left.
    void shiftClockTo(TimePoint moment);

    std::size_t armedCount() const { return m_timers.size(); }
    // The earliest firing moment of an armed timer, or TimePoint::max().
    TimePoint nextDue() const;

private:
    struct Entry {
        TimePoint due;
        Millis interval;
        Millis tolerance;
        bool repeating;
        Callback callback;
        TimePoint firesAt; // due, or where the wakeup plan put it
    };
    std::uint64_t arm(Millis delay, Millis interval, Millis tolerance, bool repeating, Callback callback);
    // Sets when `entry` fires next, and when the timers it draws in do.
    void place(std::uint64_t id, Entry& entry);

    TimePoint m_now;
    std::uint64_t m_nextId = 1;
    std::map<std::uint64_t, Entry> m_timers;
    WakeupPlan m_plan;
    std::deque<Callback> m_posted;
};

} // namespace quellora::testing
