#include "core/engine/AlarmScheduler.h"

#include <algorithm>

namespace quellora {

namespace {

constexpr Millis oneSecond{1000};

struct DueAlarm {
    std::size_t index;
    TimePoint occurrence;
};

} // namespace

AlarmScheduler::AlarmScheduler(AlarmList alarms, const Clock& clock, TimerService& timers, CalendarSource calendar)
    : m_alarms(std::move(alarms))
    , m_clock(clock)
    , m_timers(timers)
    , m_calendar(std::move(calendar))
    , m_lastTick(clock.now() - lookBack)
{
}

TimePoint AlarmScheduler::gentleStart(const Alarm& alarm, TimePoint occurrence)
{
    const auto lead = std::max<std::int64_t>(alarm.gentleWakeLeadMinutes, 0);
    return occurrence - Millis(lead * 60 * 1000);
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
    m_gentleStarted.clear();
    tick();
}

void AlarmScheduler::tick()
{
    const auto now = m_clock.now();
    const auto windowStart = m_lastTick - oneSecond;
    const auto calendar = m_calendar();
    // A copy: the callbacks below change the store.
    const std::vector<Alarm> alarms = m_alarms();

    std::vector<DueAlarm> due;
    for (std::size_t i = 0; i < alarms.size(); ++i) {
        const auto& alarm = alarms[i];
        if (!alarm.isEnabled)
            continue;
        const auto occurrence = alarm.nextFireDate(windowStart, calendar);
        if (occurrence && *occurrence <= now && !isHandled(alarm, *occurrence))
            due.push_back(DueAlarm{i, *occurrence});
    }

    if (!due.empty()) {
        // Earliest first; equal occurrences keep list order. Every due alarm is
        // reported: the ring controller holds back the ones it cannot ring
        // yet, so none is lost when the window moves on below.
        std::stable_sort(due.begin(), due.end(),
                         [](const DueAlarm& a, const DueAlarm& b) { return a.occurrence < b.occurrence; });
        for (const auto& entry : due) {
            m_gentleStarted.erase(alarms[entry.index].id);
            if (onFire)
                onFire(alarms[entry.index], entry.occurrence);
        }
        emitUpcoming(now);
        m_lastTick = now;
        if (onTick)
            onTick();
        return;
    }

    for (const auto& alarm : alarms) {
        if (!alarm.isEnabled || !alarm.gentleWake)
            continue;
        const auto occurrence = alarm.nextFireDate(now, calendar);
        if (!occurrence)
            continue;
        const bool inLead = gentleStart(alarm, *occurrence) <= now && now < *occurrence;
        if (inLead && !isHandled(alarm, *occurrence) && !m_gentleStarted.count(alarm.id)) {
            m_gentleStarted.insert(alarm.id);
            if (onGentleWake)
                onGentleWake(alarm);
        }
    }
    emitUpcoming(now);
    m_lastTick = now;
    if (onTick)
        onTick();
}

std::optional<std::pair<Alarm, TimePoint>> AlarmScheduler::nextFireDate(TimePoint from) const
{
    const auto calendar = m_calendar();
    std::optional<std::pair<Alarm, TimePoint>> best;
    for (const auto& alarm : m_alarms()) {
        if (!alarm.isEnabled)
            continue;
        auto searchFrom = alarm.lastTriggered && *alarm.lastTriggered >= from ? *alarm.lastTriggered : from;
        std::optional<TimePoint> next;
        for (int attempt = 0; attempt < 2; ++attempt) {
            const auto candidate = alarm.nextFireDate(searchFrom, calendar);
            if (!candidate)
                break;
            if (!isHandled(alarm, *candidate)) {
                next = candidate;
                break;
            }
            searchFrom = *candidate;
        }
        if (next && (!best || *next < best->second))
            best = std::make_pair(alarm, *next);
    }
    return best;
}

void AlarmScheduler::emitUpcoming(TimePoint now)
{
    const auto next = nextFireDate(now);
    const std::optional<TimePoint> date = next ? std::optional<TimePoint>(next->second) : std::nullopt;
    if (date == m_lastUpcoming)
        return;
    m_lastUpcoming = date;
    if (onUpcomingChanged)
        onUpcomingChanged(date);
}

} // namespace quellora
