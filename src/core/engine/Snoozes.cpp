#include "core/engine/Snoozes.h"

#include "core/engine/EngineContext.h"
#include "core/engine/EngineStore.h"
#include "core/model/Settings.h"
#include "core/ports/AppDelegateHooks.h"
#include "core/ports/PowerManager.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace quellora {

Snoozes::Snoozes(EngineContext& context) : m_context(context) {}

void Snoozes::start(RingRequest request, Millis length, Return onReturn)
{
    dropTimer(request.alarm.id);
    const auto now = m_context.services.clock.now();
    const Uuid id = request.alarm.id;
    if (request.occurrence)
        keep(id, PendingSnooze{.alarmID = id,
                               .occurrence = *request.occurrence,
                               .snoozeCount = request.snoozeCount,
                               .returnsAt = now + length});
    else
        keep(id, std::nullopt);
    Timer timer =
        m_context.services.timers.once(length, m_context.guarded([this, request, onReturn = std::move(onReturn)] {
            // The timer's own pending entry goes first; keep what it carries.
            // The kept snooze stays: its ring is not answered yet.
            const RingRequest returning = request;
            const auto ring = onReturn;
            dropTimer(returning.alarm.id);
            ring(returning);
        }));
    m_pending.push_back(Pending{std::move(request), now + length, std::move(timer)});
    m_context.changed.notify();
    storeKept();

    m_statusItemHidden = true;
    if (m_context.late.appDelegate)
        m_context.late.appDelegate->setMenuBarHiddenForSnooze(true, length + statusItemGrace);
    m_context.services.power.preventSleepUntilAlarm();
    if (m_context.settings().wakeMacFromSleep)
        m_context.services.power.scheduleWake(now + length);
}

void Snoozes::cancel(const Uuid& alarmId)
{
    dropTimer(alarmId);
    keep(alarmId, std::nullopt);
    storeKept();
}

void Snoozes::dropTimer(const Uuid& alarmId)
{
    const auto removed =
        std::erase_if(m_pending, [&](const Pending& pending) { return pending.request.alarm.id == alarmId; });
    if (removed > 0)
        m_context.changed.notify();
}

void Snoozes::keep(const Uuid& alarmId, std::optional<PendingSnooze> snooze)
{
    std::erase_if(m_kept, [&](const PendingSnooze& kept) { return kept.alarmID == alarmId; });
    if (snooze)
        m_kept.push_back(*snooze);
}

void Snoozes::storeKept()
{
    m_context.services.store.keepPendingSnoozes(m_kept);
}

void Snoozes::resumeKept(const Return& onReturn)
{
    auto& store = m_context.services.store;
    const auto now = m_context.services.clock.now();
    std::vector<std::pair<RingRequest, TimePoint>> waiting;
    std::vector<RingRequest> due;
    m_kept.clear();
    for (const auto& kept : store.pendingSnoozes()) {
        const auto& alarms = store.alarms();
        const auto alarm = std::find_if(alarms.begin(), alarms.end(),
                                        [&](const Alarm& candidate) { return candidate.id == kept.alarmID; });
        if (alarm == alarms.end() || AlarmScheduler::isHandled(*alarm, kept.occurrence))
            continue;
        // The occurrence is the snooze's now: the scheduler's first pass,
        // which looks hours back, must not ring it afresh with no snoozes used.
        m_context.scheduler.claim(kept.alarmID, kept.occurrence);
        m_kept.push_back(kept);
        const RingRequest request{
            .alarm = *alarm,
            .snoozeCount = static_cast<int>(std::min<std::int64_t>(kept.snoozeCount, std::numeric_limits<int>::max())),
            .occurrence = kept.occurrence};
        if (kept.returnsAt > now)
            waiting.emplace_back(request, kept.returnsAt);
        else
            due.push_back(request);
    }
    storeKept();
    for (const auto& [request, returnsAt] : waiting) {
        m_context.startLidProtection();
        start(request, returnsAt - now, onReturn);
    }
    for (const auto& request : due)
        onReturn(request);
}

std::optional<Snoozes::NextReturn> Snoozes::nextReturn() const
{
    const auto first = std::min_element(m_pending.begin(), m_pending.end(),
                                        [](const Pending& a, const Pending& b) { return a.returnsAt < b.returnsAt; });
    if (first == m_pending.end())
        return std::nullopt;
    return NextReturn{first->request.alarm, first->returnsAt};
}

void Snoozes::showStatusItem()
{
    if (!m_statusItemHidden)
        return;
    m_statusItemHidden = false;
    if (m_context.late.appDelegate)
        m_context.late.appDelegate->setMenuBarHiddenForSnooze(false, std::nullopt);
}

} // namespace quellora
