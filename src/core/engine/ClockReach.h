#pragma once

#include "core/model/Alarm.h"
#include "core/ports/Clock.h"
#include "core/time/Calendar.h"

namespace quellora {

// How far ahead of the clock the engine lets a ring's occurrence stand in
// what it records: the claim on it, the mark that it was dealt with, the
// snooze kept for it. When the clock is set back under a ring, the engine
// cannot tell a clock put wrong (the occurrence came, and must not ring again
// when the clock reaches it) from a wrong clock put right (it has not come,
// and must ring then). Within the span the scheduler looks back at a start,
// it takes the first: the morning the ring belongs to is the one it rang in.
// Further ahead, a clock a day or a year fast was put right, and the ring
// stands for what lies before now.
class ClockReach {
public:
    // The furthest an occurrence may lie ahead of `now`: as far as the
    // scheduler looks back.
    static TimePoint furthest(TimePoint now);
    static bool covers(TimePoint occurrence, TimePoint now) { return occurrence <= furthest(now); }
    // When a ring for `occurrence` answered at `now` marks it dealt with:
    // never before the occurrence it stands for while that is within reach,
    // never ahead of the clock beyond it.
    static TimePoint dealtWithAt(TimePoint occurrence, TimePoint now);
    // How far a claim on `occurrence` made at `now` reaches.
    static TimePoint claimUpTo(TimePoint occurrence, TimePoint now);
    // The occurrence a snooze of a ring for `occurrence` is kept for: its own
    // within reach, else the alarm's last one the scheduler would catch up at
    // a start now, else `now` itself. That stands for no time of the alarm
    // and claims none the catch-up looks at, but it keeps the snooze across
    // a restart as the running program rings it, and marks no more than now.
    static TimePoint keptOccurrence(const Alarm& alarm, TimePoint occurrence, TimePoint now, const Calendar& calendar);
};

} // namespace quellora
