#pragma once

#include "core/model/Alarm.h"
#include "core/ports/TimerService.h"
#include "core/time/Calendar.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace quellora {

// Turns the stored alarms into ring starts: every 5 s it finds the alarms whose
// occurrence fell due since the previous pass and reports them, or, when none
// is due, the alarms whose gentle-wake lead has begun. After every pass it
// reports the next upcoming fire date when that changed, then that a pass ran.
// It decides nothing about what a ring does.
class AlarmScheduler {
public:
    using AlarmList = std::function<const std::vector<Alarm>&()>;
    // A count that moves on with every change of the alarms the list gives;
    // while it stands still, the list is taken to be the same.
    using AlarmRevision = std::function<std::uint64_t()>;
    using CalendarSource = std::function<Calendar()>;

    static constexpr Millis tickInterval{5000};
    // The first pass after creation looks this far back, so a program started
    // after an alarm's time (at login, by the launch agent) still rings for it:
    // for an occurrence at or after the moment its alarm's schedule was set,
    // not one the running program would never have rung.
    static constexpr Millis lookBack = std::chrono::hours(6);

    AlarmScheduler(AlarmList alarms, AlarmRevision revision, const Clock& clock, TimerService& timers,
                   CalendarSource calendar);
    AlarmScheduler(const AlarmScheduler&) = delete;
    AlarmScheduler& operator=(const AlarmScheduler&) = delete;

    // Every due occurrence of a pass is reported, earliest first (ties in list
    // order), each with the occurrence it is due for.
    std::function<void(const Alarm&, TimePoint occurrence)> onFire;
    std::function<void(const Alarm&)> onGentleWake;
    std::function<void(std::optional<TimePoint>)> onUpcomingChanged;
    std::function<void()> onTick;
    // The pass found the wall clock behind the last one, before it looks at
    // anything: what the engine recorded for the clock's future goes back.
    std::function<void(TimePoint now)> onClockWentBack;

    // (Re)starts the 5 s timer and runs one pass at once.
    void start();
    // Forgets which gentle wakes were reported and runs a pass now.
    void rescan();
    // Forgets which gentle wakes were reported, without a pass.
    void forgetGentleWakes();
    // The engine already owns this occurrence until its ring is answered (a
    // ring started early from its sunrise, a snooze waiting to return, one
    // kept from the last run): no pass reports it as due or begins its
    // sunrise, nor any earlier occurrence of the alarm, which a change of
    // zone between two runs can make of the same local time. A claim reaches
    // no further ahead of the clock than ClockReach lets it.
    void claim(const Uuid& alarmId, TimePoint occurrence);
    bool isClaimed(const Uuid& alarmId, TimePoint occurrence) const;
    // The enabled alarm that fires first from `from` on, with its date; an
    // occurrence the engine claimed is not a fire of its own.
    std::optional<std::pair<Alarm, TimePoint>> nextFireDate(TimePoint from) const;

    // An occurrence counts as handled once the alarm was marked triggered no
    // earlier than a second before it (or, for a gentle wake, before its start).
    static bool isHandled(const Alarm& alarm, TimePoint occurrence);
    static TimePoint gentleStart(const Alarm& alarm, TimePoint occurrence);
    // The occurrence fell before the alarm's schedule was last set, or at
    // that very moment.
    static bool predatesSchedule(const Alarm& alarm, TimePoint occurrence);

private:
    // One pass; the timer's job.
    void tick();
    // The clock went back to `now`: the claims and reports beyond its reach
    // come back to it.
    void followClockBack(TimePoint now);

    // The alarm's first occurrence after `after`. Occurrences found earlier are
    // reused: for any later `after` still before that occurrence the answer is
    // the same, so most passes need no calendar arithmetic.
    std::optional<TimePoint> occurrenceAfter(const Alarm& alarm, TimePoint after, const Calendar& calendar) const;
    bool wasReported(const Uuid& alarmId, TimePoint occurrence) const;
    // Reported, or claimed by the engine.
    bool isOwned(const Uuid& alarmId, TimePoint occurrence) const;
    // nextFireDate() without the copy: the alarm as stored, valid until the
    // store changes.
    std::optional<std::pair<const Alarm*, TimePoint>> firstToFire(TimePoint from) const;
    // While the alarms' revision and the calendar are the same and the clock
    // has only moved forward, a pass before the next moment of interest
    // cannot find anything new.
    bool nothingCanHaveChanged(std::uint64_t revision, const Calendar& calendar, TimePoint now) const;
    // The three steps of a pass. The first two narrow `quietUntil`, the
    // moment before which the next pass cannot find anything new.
    bool reportDue(const std::vector<Alarm>& alarms, const Calendar& calendar, TimePoint now, TimePoint& quietUntil);
    void reportGentleWakes(const std::vector<Alarm>& alarms, const Calendar& calendar, TimePoint now,
                           TimePoint& quietUntil);
    // Absent: the pass cannot vouch for a quiet span (the clock went back).
    // `evaluated` is the revision of the alarms the pass looked at.
    void rememberQuietSpan(std::uint64_t evaluated, const Calendar& calendar, std::optional<TimePoint> quietUntil);
    void emitUpcoming(TimePoint now);

    AlarmList m_alarms;
    AlarmRevision m_revision;
    const Clock& m_clock;
    TimerService& m_timers;
    CalendarSource m_calendar;
    Timer m_tickTimer;
    TimePoint m_lastTick;
    std::unordered_set<Uuid> m_gentleStarted;
    // The occurrence last reported through onFire, per alarm. Passes overlap
    // by a second, so a pass may meet an occurrence the previous one already
    // reported; the ring controller owns it from then on (a snoozed ring is
    // not marked triggered, and must not ring again at the next pass).
    std::unordered_map<Uuid, TimePoint> m_reported;
    // The latest occurrence claimed, per alarm.
    std::unordered_map<Uuid, TimePoint> m_claimed;
    std::optional<TimePoint> m_lastUpcoming;
    // Between passes that evaluate every alarm, passes before m_quietUntil
    // only move the window on, while the alarms' revision and the calendar
    // are those that pass saw: the engine does no calendar work, and looks at
    // no alarm, between the moments that matter.
    std::uint64_t m_quietRevision = 0;
    std::optional<Calendar> m_quietCalendar;
    TimePoint m_quietUntil{};
    struct Found {
        std::int64_t hour;
        std::int64_t minute;
        unsigned repeatDays;
        std::optional<TimePoint> skipNextDate;
        Calendar calendar;
        TimePoint after;
        TimePoint occurrence;
    };
    mutable std::unordered_map<Uuid, Found> m_found;
    Lifetime m_lifetime;
};

} // namespace quellora
