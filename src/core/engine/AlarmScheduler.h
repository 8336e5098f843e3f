#pragma once

#include "core/model/Alarm.h"
#include "core/ports/TimerService.h"
#include "core/time/Calendar.h"

#include <functional>
#include <optional>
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
    using CalendarSource = std::function<Calendar()>;

    static constexpr Millis tickInterval{5000};
    // The first pass after creation looks this far back, so a program started
    // after an alarm's time (at login, by the launch agent) still rings for it.
    static constexpr Millis lookBack{6 * 3600 * 1000};

    AlarmScheduler(AlarmList alarms, const Clock& clock, TimerService& timers, CalendarSource calendar);
    AlarmScheduler(const AlarmScheduler&) = delete;
    AlarmScheduler& operator=(const AlarmScheduler&) = delete;

    // Every due occurrence of a pass is reported, earliest first (ties in list
    // order), each with the occurrence it is due for.
    std::function<void(const Alarm&, TimePoint occurrence)> onFire;
    std::function<void(const Alarm&)> onGentleWake;
    std::function<void(std::optional<TimePoint>)> onUpcomingChanged;
    std::function<void()> onTick;

    // (Re)starts the 5 s timer and runs one pass at once.
    void start();
    // Forgets which gentle wakes were reported and runs a pass now.
    void rescan();
    // The enabled alarm that fires first from `from` on, with its date.
    std::optional<std::pair<Alarm, TimePoint>> nextFireDate(TimePoint from) const;

    // One pass; the timer's job, public for the engine's tests.
    void tick();

    // An occurrence counts as handled once the alarm was marked triggered no
    // earlier than a second before it (or, for a gentle wake, before its start).
    static bool isHandled(const Alarm& alarm, TimePoint occurrence);
    static TimePoint gentleStart(const Alarm& alarm, TimePoint occurrence);

private:
    void emitUpcoming(TimePoint now);

    AlarmList m_alarms;
    const Clock& m_clock;
    TimerService& m_timers;
    CalendarSource m_calendar;
    Timer m_tickTimer;
    TimePoint m_lastTick;
    std::unordered_set<Uuid> m_gentleStarted;
    std::optional<TimePoint> m_lastUpcoming;
    bool m_reportedUpcoming = false;
    Lifetime m_lifetime;
};

} // namespace quellora
