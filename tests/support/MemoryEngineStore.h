#pragma once

#include "core/engine/EngineStore.h"
#include "core/ports/Clock.h"
#include "core/time/Calendar.h"

#include <cstdint>
#include <vector>

namespace quellora::testing {

// The store's engine face over plain values, with the records' own rules for
// growth and occurrences; nothing is written anywhere.
class MemoryEngineStore final : public EngineStore {
public:
    MemoryEngineStore(const Clock& clock, Calendar calendar)
        : m_countChanges(scheduleChanges.connect([this] { ++revision; })), m_clock(clock), m_calendar(calendar)
    {
    }

    const std::vector<Alarm>& alarms() const override { return alarmList; }
    std::uint64_t scheduleRevision() const override { return revision; }
    const Settings& settings() const override { return prefs; }
    const Garden& garden() const override { return gardenRecord; }

    void markTriggered(const Uuid& alarmId, TimePoint at) override;
    void recordSuccessfulWake(std::int64_t extraClicks) override;
    void skipNextOccurrence(const Uuid& alarmId) override;
    void bringMarksBack(TimePoint now, TimePoint dealtWithUpTo, SetAtAhead setAtAhead) override;
    const std::vector<PendingSnooze>& pendingSnoozes() const override { return keptSnoozes; }
    void keepPendingSnoozes(std::vector<PendingSnooze> snoozes) override { keptSnoozes = std::move(snoozes); }
    Signal<>& scheduleChanged() override { return scheduleChanges; }
    Signal<>& settingsChanged() override { return settingsChanges; }

    Alarm* find(const Uuid& alarmId);

    std::vector<Alarm> alarmList;
    Settings prefs;
    Garden gardenRecord;
    std::vector<TimePoint> wakeHistory;
    std::vector<PendingSnooze> keptSnoozes;
    std::vector<std::pair<Uuid, TimePoint>> triggeredCalls;
    // A test that edits alarmList or prefs as a writer would notifies these.
    Signal<> scheduleChanges;
    Signal<> settingsChanges;
    // Moves on with every notice of scheduleChanges, as the real store's
    // count moves with every change it publishes.
    std::uint64_t revision = 0;

private:
    Connection m_countChanges;
    const Clock& m_clock;
    Calendar m_calendar;
};

} // namespace quellora::testing
