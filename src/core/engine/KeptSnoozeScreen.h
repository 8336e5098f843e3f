#pragma once

#include "core/model/Alarm.h"
#include "core/model/PendingSnooze.h"

#include <functional>
#include <optional>
#include <vector>

namespace quellora {

// A kept snooze that may come back, with its alarm as it stands now.
struct ScreenedSnooze {
    PendingSnooze kept;
    Alarm alarm;
};

// The alarm as it stands now while the kept snooze's occurrence is still one
// of its own (neither dealt with, switched off nor moved), else nothing.
using StandingAlarm = std::function<std::optional<Alarm>(const PendingSnooze&)>;

// The snoozes a state file kept are the user's own file, but a hand edit, a
// bad disk or an older build can make anything of them: none may ring for an
// alarm that is gone, ring twice, hand snoozes back, wait past its length or
// ring for a day long gone. Each entry is judged on its own, and each one
// dropped or mended says so in the log:
// - an alarm that does not exist, a count below 1, or a return further back
//   than the scheduler looks: dropped;
// - an occurrence `standing` no longer gives: dropped without a word (the
//   user's own edit);
// - several entries for one alarm: the one with the highest count stays
//   (then the latest occurrence, then the first in the list);
// - a return more than the alarm's snooze length after `now` (the clock was
//   set back, or the file says 9999): brought to `now` plus that length.
std::vector<ScreenedSnooze> screenKeptSnoozes(const std::vector<PendingSnooze>& kept, const std::vector<Alarm>& alarms,
                                              TimePoint now, const StandingAlarm& standing);

} // namespace quellora
