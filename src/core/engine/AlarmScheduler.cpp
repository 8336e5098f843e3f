#include "core/engine/AlarmScheduler.h"

#include "core/engine/ClockReach.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace quellora {

namespace {

constexpr Millis oneSecond{1000};

// The repeat days as one bit per day: a kept occurrence is checked against
// them on every full pass, for every alarm.
unsigned dayBits(const WeekdaySet& days)
{
    unsigned bits = 0;
    for (const auto day : days)
        bits |= 1u << static_cast<unsigned>(day);
    return bits;
}

struct DueAlarm {
    Alarm alarm;
    TimePoint occurrence;
};

} // namespace

AlarmScheduler::AlarmScheduler(AlarmList alarms, AlarmRevision revision, const Clock& clock, TimerService& timers,
                               CalendarSource calendar)
    : m_alarms(std::move(alarms))
    , m_revision(std::move(revision))
    , m_clock(clock)
    , m_timers(timers)
    , m_calendar(std::move(calendar))
    , m_lastTick(clock.now() - lookBack)
{
}

TimePoint AlarmScheduler::gentleStart(const Alarm& alarm, TimePoint occurrence)
{
    const auto lead = std::max<std::int64_t>(alarm.gentleWakeLeadMinutes, 0);
    return occurrence - std::chrono::minutes(lead);
}

bool AlarmScheduler::isHandled(const Alarm& alarm, TimePoint occurrence)
{
    if (!alarm.lastTriggered)
        return false;
    const auto triggered = *alarm.lastTriggered;
    if (triggered >= occurrence - oneSecond)
        return true;
    return alarm.gentleWake && gentleStart(alarm, occurrence) - oneSecond <= triggered && triggered < occurrence;
}

bool AlarmScheduler::predatesSchedule(const Alarm& alarm, TimePoint occurrence)
{
    // An occurrence at the very moment of the save is gone by then: the
    // editor names the next one, as nextFireDate looks strictly after now.
    return alarm.scheduleSetAt && occurrence <= *alarm.scheduleSetAt;
}

void AlarmScheduler::start()
{
    m_tickTimer.reset();
    std::weak_ptr<void> alive = m_lifetime.weak();
    m_tickTimer = m_timers.repeating(
        tickInterval,
        [this, alive] {
            if (alive.lock())
                tick();
        },
        Millis(1000));
    tick();
}

void AlarmScheduler::rescan()
{
    forgetGentleWakes();
    tick();
}

void AlarmScheduler::forgetGentleWakes()
{
    m_gentleStarted.clear();
    m_quietUntil = TimePoint{};
}

void AlarmScheduler::claim(const Uuid& alarmId, TimePoint occurrence)
{
    const auto upTo = ClockReach::claimUpTo(occurrence, m_clock.now());
    const auto [it, added] = m_claimed.try_emplace(alarmId, upTo);
    if (!added)
        it->second = std::max(it->second, upTo);
}

void AlarmScheduler::followClockBack(TimePoint now)
{
    for (auto& [id, upTo] : m_claimed)
        upTo = ClockReach::claimUpTo(upTo, now);
    std::erase_if(m_reported, [&](const auto& reported) { return !ClockReach::covers(reported.second, now); });
}

bool AlarmScheduler::wasReported(const Uuid& alarmId, TimePoint occurrence) const
{
    const auto it = m_reported.find(alarmId);
    return it != m_reported.end() && it->second == occurrence;
}

bool AlarmScheduler::isClaimed(const Uuid& alarmId, TimePoint occurrence) const
{
    const auto it = m_claimed.find(alarmId);
    return it != m_claimed.end() && occurrence <= it->second;
}

bool AlarmScheduler::isOwned(const Uuid& alarmId, TimePoint occurrence) const
{
    return isClaimed(alarmId, occurrence) || wasReported(alarmId, occurrence);
}

std::optional<TimePoint> AlarmScheduler::occurrenceAfter(const Alarm& alarm, TimePoint after,
                                                        const Calendar& calendar) const
{
    const auto it = m_found.find(alarm.id);
    if (it != m_found.end()) {
        const auto& found = it->second;
        if (found.after <= after && after < found.occurrence && found.hour == alarm.hour && found.minute == alarm.minute
            && found.skipNextDate == alarm.skipNextDate && found.calendar == calendar
            && found.repeatDays == dayBits(alarm.repeatDays))
            return found.occurrence;
    }
    const auto occurrence = alarm.nextFireDate(after, calendar);
    if (occurrence)
        m_found.insert_or_assign(alarm.id, Found{alarm.hour, alarm.minute, dayBits(alarm.repeatDays),
                                                 alarm.skipNextDate, calendar, after, *occurrence});
    return occurrence;
}

bool AlarmScheduler::nothingCanHaveChanged(std::uint64_t revision, const Calendar& calendar, TimePoint now) const
{
    // A clock set back leaves the window of the last full pass: look afresh.
    return now < m_quietUntil && now >= m_lastTick && revision == m_quietRevision && m_quietCalendar
           && *m_quietCalendar == calendar;
}

void AlarmScheduler::tick()
{
    const auto now = m_clock.now();
    // After the clock was set back this pass searches from beyond now; what it
    // finds says nothing about the span the clock will cross again, so the
    // next pass looks afresh from the new time.
    const bool clockWentBack = now < m_lastTick;
    if (clockWentBack) {
        followClockBack(now);
        if (onClockWentBack)
            onClockWentBack(now);
    }
    const auto calendar = m_calendar();
    const auto revision = m_revision();
    if (nothingCanHaveChanged(revision, calendar, now)) {
        m_lastTick = now;
        if (onTick)
            onTick();
        return;
    }
    // Read as stored: the steps copy the few alarms they report before any
    // callback, which may change the store.
    const auto& alarms = m_alarms();
    // Re-evaluated at least hourly: an alarm without an occurrence now may
    // get one later (its search reaches a limited number of days ahead).
    auto quietUntil = now + Millis(std::chrono::hours(1));

    if (reportDue(alarms, calendar, now, quietUntil)) {
        emitUpcoming(now);
        m_lastTick = now;
        m_quietUntil = TimePoint{};
    } else {
        reportGentleWakes(alarms, calendar, now, quietUntil);
        emitUpcoming(now);
        if (m_lastUpcoming)
            quietUntil = std::min(quietUntil, *m_lastUpcoming);
        m_lastTick = now;
        rememberQuietSpan(revision, calendar, clockWentBack ? std::nullopt : std::optional<TimePoint>(quietUntil));
    }
    if (onTick)
        onTick();
}

bool AlarmScheduler::reportDue(const std::vector<Alarm>& alarms, const Calendar& calendar, TimePoint now,
                               TimePoint& quietUntil)
{
    const auto windowStart = m_lastTick - oneSecond;
    std::vector<DueAlarm> due;
    for (const auto& alarm : alarms) {
        if (!alarm.isEnabled)
            continue;
        const auto occurrence = occurrenceAfter(alarm, windowStart, calendar);
        // The window reaches back before a save made on the minute, and the
        // catch-up hours before: neither rings a time the alarm did not have
        // yet. The mark never lies ahead of the clock, so this costs no ring.
        const bool neverItsOwn = occurrence && predatesSchedule(alarm, *occurrence);
        if (occurrence && *occurrence <= now && !isHandled(alarm, *occurrence) && !isOwned(alarm.id, *occurrence)
            && !neverItsOwn)
            due.push_back(DueAlarm{alarm, *occurrence});
        if (occurrence)
            quietUntil = std::min(quietUntil, *occurrence);
    }
    if (due.empty())
        return false;
    // Earliest first; equal occurrences keep list order. Every due alarm is
    // reported: the ring controller holds back the ones it cannot ring yet,
    // so none is lost when the window moves on.
    std::stable_sort(due.begin(), due.end(),
                     [](const DueAlarm& a, const DueAlarm& b) { return a.occurrence < b.occurrence; });
    for (const auto& entry : due) {
        m_gentleStarted.erase(entry.alarm.id);
        m_reported.insert_or_assign(entry.alarm.id, entry.occurrence);
        if (onFire)
            onFire(entry.alarm, entry.occurrence);
    }
    return true;
}

void AlarmScheduler::reportGentleWakes(const std::vector<Alarm>& alarms, const Calendar& calendar, TimePoint now,
                                       TimePoint& quietUntil)
{
    std::vector<Alarm> begun;
    for (const auto& alarm : alarms) {
        if (!alarm.isEnabled || !alarm.gentleWake)
            continue;
        const auto occurrence = occurrenceAfter(alarm, now, calendar);
        if (!occurrence)
            continue;
        const auto start = gentleStart(alarm, *occurrence);
        const bool inLead = start <= now && now < *occurrence;
        if (inLead && !isHandled(alarm, *occurrence) && !isOwned(alarm.id, *occurrence)
            && !m_gentleStarted.count(alarm.id))
            begun.push_back(alarm);
        quietUntil = std::min(quietUntil, start > now ? start : *occurrence);
    }
    // A callback may have run a pass of its own that reported a later one.
    for (const auto& alarm : begun)
        if (m_gentleStarted.insert(alarm.id).second && onGentleWake)
            onGentleWake(alarm);
}

void AlarmScheduler::rememberQuietSpan(std::uint64_t evaluated, const Calendar& calendar,
                                       std::optional<TimePoint> quietUntil)
{
    if (!quietUntil) {
        m_quietUntil = TimePoint{};
        return;
    }
    // The revision the pass began with, not the store's now: a change the
    // callbacks made under the pass leaves the next pass a full one.
    m_quietRevision = evaluated;
    m_quietCalendar = calendar;
    m_quietUntil = *quietUntil;
}

std::optional<std::pair<const Alarm*, TimePoint>> AlarmScheduler::firstToFire(TimePoint from) const
{
    const auto calendar = m_calendar();
    std::optional<std::pair<const Alarm*, TimePoint>> best;
    for (const auto& alarm : m_alarms()) {
        if (!alarm.isEnabled)
            continue;
        auto searchFrom = alarm.lastTriggered && *alarm.lastTriggered >= from ? *alarm.lastTriggered : from;
        std::optional<TimePoint> next;
        for (int attempt = 0; attempt < 2; ++attempt) {
            const auto candidate = occurrenceAfter(alarm, searchFrom, calendar);
            if (!candidate)
                break;
            if (!isHandled(alarm, *candidate) && !isClaimed(alarm.id, *candidate)) {
                next = candidate;
                break;
            }
            searchFrom = *candidate;
        }
        if (next && (!best || *next < best->second))
            best = std::make_pair(&alarm, *next);
    }
    return best;
}

std::optional<std::pair<Alarm, TimePoint>> AlarmScheduler::nextFireDate(TimePoint from) const
{
    const auto first = firstToFire(from);
    if (!first)
        return std::nullopt;
    return std::make_pair(*first->first, first->second);
}

void AlarmScheduler::emitUpcoming(TimePoint now)
{
    const auto next = firstToFire(now);
    const std::optional<TimePoint> date = next ? std::optional<TimePoint>(next->second) : std::nullopt;
    if (date == m_lastUpcoming)
        return;
    m_lastUpcoming = date;
    if (onUpcomingChanged)
        onUpcomingChanged(date);
}

} // namespace quellora
