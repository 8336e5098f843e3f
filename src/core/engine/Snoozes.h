#pragma once

#include "core/engine/RingRequest.h"
#include "core/model/PendingSnooze.h"
#include "core/ports/TimerService.h"

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace quellora {

class EngineContext;

// The snoozed rings that wait for their return. While one waits the
// computer stays up for it (the holds and the hardware wake) and the status
// item is hidden; each alarm has at most one. A snoozed ring of a scheduled
// occurrence (or a ring again of that occurrence after its check) is kept in
// the store until it is answered, its return's ring included, so a restart
// neither loses it nor hands its snoozes back.
class Snoozes {
public:
    using Return = std::function<void(const RingRequest&)>;

    static constexpr Millis statusItemGrace = std::chrono::seconds(15);
    // A return that moves less than this against the wall clock (a time
    // server's correction, the rounding of a timer) is left as it is.
    static constexpr Millis clockSlack = std::chrono::seconds(1);

    struct NextReturn {
        Alarm alarm;
        TimePoint at;
    };

    explicit Snoozes(EngineContext& context);

    // Rings `request` again after `length` through `onReturn`.
    void start(RingRequest request, Millis length, Return onReturn);
    // The ring was answered: its snooze, waiting or ringing, is over.
    void cancel(const Uuid& alarmId);
    // Brings back the snoozes the store kept from the last run: each returns
    // at its time, or at once through `onReturn` when that has passed, with
    // its count, as the alarm now stands. What the file holds is screened
    // first (KeptSnoozeScreen.h): a snooze whose alarm is gone or whose
    // occurrence lies ahead of the clock is dropped, and none waits longer
    // than its snooze length.
    void resumeKept(const Return& onReturn);
    // A ring held back for the occurrence was dropped (the user switched its
    // alarm off or moved it): its kept snooze goes too, so no restart brings
    // it back.
    void dropKept(const Uuid& alarmId, TimePoint occurrence);
    // Run on every pass of the scheduler: when the wall clock moved, the
    // returns shown and kept move with it.
    void followWallClock();
    // The wall clock went back to `now`: a waiting return for an occurrence
    // beyond its reach stands for the one before now, or for now.
    void followClockBack(TimePoint now);
    // After a change of the alarms: a snooze of a deleted alarm is over;
    // true when one was.
    bool followStore();
    bool isPending() const { return !m_pending.empty(); }
    // The waiting snooze that returns first.
    std::optional<NextReturn> nextReturn() const;
    // Any ring brings the status item back; snoozes of other alarms still wait.
    void showStatusItem();

private:
    struct Pending {
        RingRequest request;
        TimePoint returnsAt;
        Timer timer;
    };

    void dropTimer(const Uuid& alarmId);
    // What the store keeps of a snooze of `request` returning at `returnsAt`:
    // nothing for a ring that stands for no occurrence.
    static std::optional<PendingSnooze> keptFor(const RingRequest& request, TimePoint returnsAt);
    // Keeps `snooze` for its alarm in place of an earlier one, or forgets the
    // alarm's when absent.
    void keep(const Uuid& alarmId, std::optional<PendingSnooze> snooze);
    void storeKept();

    EngineContext& m_context;
    std::vector<Pending> m_pending;
    std::vector<PendingSnooze> m_kept;
    bool m_statusItemHidden = false;
};

} // namespace quellora
