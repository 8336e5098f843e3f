#pragma once

#include "core/model/Alarm.h"
#include "core/model/Garden.h"
#include "core/model/PendingSnooze.h"
#include "core/model/Settings.h"
#include "core/util/Signal.h"

#include <cstdint>
#include <vector>

namespace quellora {

// The store as the alarm engine uses it: the alarms, preferences and garden it
// reads, the three mutations a ring's end performs, and the two signals by
// which every other writer's change reaches the engine. The application's
// store provides it; the engine's tests use a store in memory.
class EngineStore {
public:
    virtual ~EngineStore() = default;

    virtual const std::vector<Alarm>& alarms() const = 0;
    // Moves on with every change of alarms(), whoever makes it: the scheduler
    // skips its passes between the moments that matter while it stands still,
    // so a change it does not count may ring late or not at all.
    virtual std::uint64_t scheduleRevision() const = 0;
    virtual const Settings& settings() const = 0;
    virtual const Garden& garden() const = 0;

    // The alarm's occurrence was dealt with at `at` (a one-shot alarm turns off).
    virtual void markTriggered(const Uuid& alarmId, TimePoint at) = 0;
    // A successful wake-up now: the companion grows, the streak moves on.
    virtual void recordSuccessfulWake(std::int64_t extraClicks) = 0;
    // The user skips the alarm's next occurrence (an early one counts as a wake).
    virtual void skipNextOccurrence(const Uuid& alarmId) = 0;
    // The clock stands behind moments the store keeps for the schedule. A mark
    // of when an alarm's schedule was set that lies ahead of `now` comes back
    // to it, or is forgotten when `setAtAhead` says so (a start cannot tell
    // when it was really set); a mark of when an occurrence was dealt with
    // that lies beyond `dealtWithUpTo` comes back to `now`.
    enum class SetAtAhead { bringBack, forget };
    virtual void bringMarksBack(TimePoint now, TimePoint dealtWithUpTo, SetAtAhead setAtAhead) = 0;
    // The snoozed rings kept across a restart, as the engine last kept them.
    virtual const std::vector<PendingSnooze>& pendingSnoozes() const = 0;
    virtual void keepPendingSnoozes(std::vector<PendingSnooze> snoozes) = 0;

    // After a completed change of what the schedule depends on (alarms added,
    // edited, deleted, switched, skipped, triggered).
    virtual Signal<>& scheduleChanged() = 0;
    // After a completed change of the settings.
    virtual Signal<>& settingsChanged() = 0;
};

} // namespace quellora
