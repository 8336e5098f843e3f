#pragma once

#include "core/ports/Clock.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace quellora {

// Instants on a timer service's own clock (time since boot, or a test's
// virtual time).
using TimerInstant = std::chrono::nanoseconds;

// When a repeating timer that was due at `due` and fired at `firedAt` is due
// again: one interval after its due time, so a firing delayed by its tolerance
// or a busy loop never delays the ones after it. Due times the firing came too
// late for fold into it, as a kernel timer's missed expirations do.
TimerInstant nextRepeatDue(TimerInstant due, Millis interval, TimerInstant firedAt);

// Picks the instant each timer with a tolerance fires at, so that timers of
// different periods share their wakeups. A timer fires inside its window
// [due, due + tolerance]: at the earliest instant another timer fires at, when
// one falls inside; otherwise at its due time, where it draws in every timer
// whose window holds that instant. A tolerance thus delays a firing only to
// share it, and as timers repeat from their due times, only that firing.
class WakeupPlan {
public:
    struct Firing {
        TimerInstant due{0};
        TimerInstant fireAt{0}; // inside [due, due + tolerance]
    };

    // Places the next firing of timer `id`. Returns the timers whose instant
    // this set, `id` first: each is to be armed for
    // its next().fireAt.
    std::vector<std::uint64_t> place(std::uint64_t id, TimerInstant due, Millis tolerance);
    void forget(std::uint64_t id) { m_windows.erase(id); }
    // Timer `id`'s next firing; absent for a timer the plan does not hold.
    std::optional<Firing> next(std::uint64_t id) const;
    // Moves every window and instant by `by`.
    void shift(TimerInstant by);

private:
    struct Window : Firing {
        Millis tolerance{0};
        bool accepts(TimerInstant instant) const { return due <= instant && instant <= due + tolerance; }
    };

    std::map<std::uint64_t, Window> m_windows;
};

} // namespace quellora
