/*
 * Applies the engine's changes to a list of alarms in memory and calls scheduleChanges() once an
 * alarm was altered. Skipping either counts as a wake or just stores the date to pass over,
 * depending on how near the next ring is.
 */
#include "support/MemoryEngineStore.h"

namespace quellora::testing {

Alarm* MemoryEngineStore::find(const Uuid& alarmId)
{
    for (auto& alarm : alarmList)
        if (alarm.id == alarmId)
            return &alarm;
    return nullptr;
}

void MemoryEngineStore::markTriggered(const Uuid& alarmId, TimePoint at)
{
    // Recorded even when no alarm has this id.
    triggeredCalls.emplace_back(alarmId, at);
    if (auto* alarm = find(alarmId)) {
        alarm->lastTriggered = at;
        alarm->skipNextDate.reset();
        // An alarm without repeat days rings once, so it is switched off.
        if (alarm->repeatDays.empty())
            alarm->isEnabled = false;
    }
    scheduleChanges();
}

void MemoryEngineStore::recordSuccessfulWake(std::int64_t extraClicks)
{
    gardenRecord.recordWake(extraClicks, m_calendar, m_clock.now());
    wakeHistory.push_back(m_clock.now());
}

void MemoryEngineStore::skipNextOccurrence(const Uuid& alarmId)
{
    auto* alarm = find(alarmId);
    if (!alarm)
        return;
    const auto now = m_clock.now();
    const auto next = alarm->nextFireDate(now, m_calendar);
    if (!next)
        return;
    // Up to two hours ahead on the same day counts as a wake: at 06:00 an alarm for 07:30 does,
    // one for 09:00 does not, and neither does one for 00:30 at 23:00.
    if (*next - now <= Millis(7'200'000) && m_calendar.isSameDay(*next, now)) {
        recordSuccessfulWake(0);
        markTriggered(alarmId, *next);
        return;
    }
    alarm->skipNextDate = next;
    scheduleChanges();
}

void MemoryEngineStore::bringMarksBack(TimePoint now, TimePoint dealtWithUpTo, SetAtAhead setAtAhead)
{
    bool changed = false;
    // The call stands left of || so that it runs for every alarm, even once changed is true.
    for (auto& alarm : alarmList)
        changed = alarm.bringMarksBack(now, dealtWithUpTo, setAtAhead == SetAtAhead::forget) || changed;
    if (changed)
        scheduleChanges();
}

} // namespace quellora::testing
