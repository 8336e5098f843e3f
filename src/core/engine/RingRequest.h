#pragma once

#include "core/engine/RingingSession.h"
#include "core/model/Alarm.h"
#include "core/ports/Clock.h"
#include "core/time/Calendar.h"

#include <optional>

namespace quellora {

using RingTrigger = RingingSession::Trigger;

// Everything that starts a ring, as one value: the hold-back queue keeps it
// as it is, and a check keeps the request of the ring it follows to ring
// again with the same trigger.
struct RingRequest {
    Alarm alarm;
    // How often this ring was snoozed before; above zero only for a snooze's return.
    int snoozeCount = 0;
    RingTrigger trigger = RingTrigger::scheduled;
    // The idle stretch an Idle Guard ring reports.
    int idleMinutes = 0;
    // A ring again after a failed check or an unanswered prayer: it records no new wake.
    bool isRecheck = false;
    // The scheduled occurrence this ring stands for, when the scheduler reported it.
    std::optional<TimePoint> occurrence;
    // The calendar the occurrence fell due in: it is that occurrence that
    // rings, waits and is kept, wherever a change of zone would put the
    // alarm's time now.
    std::optional<Calendar> dueIn;

    bool isSnoozeReturn() const { return snoozeCount > 0; }
};

// Work that fell due while another flow was on screen.
struct HeldBackWork {
    enum class Kind { ring, awakeCheck, hardcoreCheck };
    Kind kind = Kind::ring;
    // For a check: its alarm and the request of the ring it follows.
    RingRequest request;
};

} // namespace quellora
