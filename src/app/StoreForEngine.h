/*
 * Adapts AppState to the EngineStore interface. Each call goes straight to the one state object
 * and nothing is cached here, so the ring controller reads what the state holds at that moment and
 * its writes land there at once. The two signals are the state's own as well.
 */
#pragma once

#include "core/engine/EngineStore.h"
#include "core/store/AppState.h"

#include <utility>

namespace quellora::app {

// The store as the ring controller sees it.
class StoreForEngine final : public EngineStore {
public:
    explicit StoreForEngine(AppState& state) : m_state(state) {}
    const std::vector<Alarm>& alarms() const override { return m_state.alarms(); }
    std::uint64_t scheduleRevision() const override { return m_state.scheduleRevision(); }
    const Settings& settings() const override { return m_state.settings(); }
    const Garden& garden() const override { return m_state.garden(); }
    void markTriggered(const Uuid& alarmId, TimePoint at) override { m_state.markTriggered(alarmId, at); }
    void recordSuccessfulWake(std::int64_t extraClicks) override { m_state.recordSuccessfulWake(extraClicks); }
    void skipNextOccurrence(const Uuid& alarmId) override { m_state.skipNextOccurrence(alarmId); }
    void bringMarksBack(TimePoint now, TimePoint dealtWithUpTo, SetAtAhead setAtAhead) override
    {
        // AppState takes a bool here: SetAtAhead::forget becomes true, anything else false.
        m_state.bringMarksBack(now, dealtWithUpTo, setAtAhead == SetAtAhead::forget);
    }
    const std::vector<PendingSnooze>& pendingSnoozes() const override { return m_state.pendingSnoozes(); }
    void keepPendingSnoozes(std::vector<PendingSnooze> snoozes) override
    {
        m_state.keepPendingSnoozes(std::move(snoozes));
    }
    Signal<>& scheduleChanged() override { return m_state.scheduleChanged; }
    Signal<>& settingsChanged() override { return m_state.settingsChanged; }

private:
    // Not owned: the state must outlive this adapter and whoever uses it.
    AppState& m_state;
};

} // namespace quellora::app
