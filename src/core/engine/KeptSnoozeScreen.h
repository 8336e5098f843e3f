#pragma once

#include "core/model/Alarm.h"
#include "core/model/PendingSnooze.h"

#include <optional>
#include <vector>

namespace quellora {

// A kept snooze that may come back, with its alarm as it stands now.
struct ScreenedSnooze {
    PendingSnooze kept;
    Alarm alarm;
};

// The snoozes a state file kept are the user's own file, but a hand edit, a
// bad disk or an older build can make anything of them: none may ring for an
// alarm that is gone, ring twice, hand snoozes back, wait past its length or
// ring for a day long gone, nor for one still to come. Each entry is judged
// on its own, and each one dropped or mended says so in the log:
// - an alarm that does not exist, a count below 1, a return further back
//   than the scheduler looks, or an occurrence further ahead of the clock
//   than ClockReach lets a ring stand (a hand edit, or a clock that was fast
//   when it was kept): dropped;
// - an occurrence dealt with meanwhile: dropped without a word;
// - several entries for one alarm: the one with the highest count stays
//   (then the latest occurrence, then the first in the list);
// - a return more than the alarm's snooze length after `now` (the clock was
//   set back, or the file says 9999): brought to `now` plus that length.
// A snooze waiting in the running program rings whatever the user does to its
// alarm short of deleting it, so a kept one comes back, with the alarm as it
// stands now (switched off or moved), as long as the alarm exists.
std::vector<ScreenedSnooze> screenKeptSnoozes(const std::vector<PendingSnooze>& kept, const std::vector<Alarm>& alarms,
                                              TimePoint now);

} // namespace quellora
