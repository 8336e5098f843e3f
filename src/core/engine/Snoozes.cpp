#include "core/engine/Snoozes.h"

#include "core/engine/EngineContext.h"
#include "core/engine/EngineStore.h"
#include "core/engine/KeptSnoozeScreen.h"
#include "core/model/Settings.h"
#include "core/ports/AppDelegateHooks.h"
#include "core/ports/PowerManager.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>

namespace quellora {

Snoozes::Snoozes(EngineContext& context) : m_context(context) {}

void Snoozes::start(RingRequest request, Millis length, Return onReturn)
{
    dropTimer(request.alarm.id);
    const auto now = m_context.services.clock.now();
    const Uuid id = request.alarm.id;
    if (request.occurrence) {
        // The occurrence is the snooze's until its return is answered.
        m_context.scheduler.claim(id, *request.occurrence);
        keep(id, PendingSnooze{.alarmID = id,
                               .occurrence = *request.occurrence,
                               .snoozeCount = request.snoozeCount,
                               .returnsAt = now + length,
                               .isRecheck = request.isRecheck});
    } else {
        keep(id, std::nullopt);
    }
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
    if (snooze && !snooze->timeZone) {
        // Another snooze of the same ring keeps the zone its occurrence fell
        // due in; the first one's is the zone of now.
        const auto same = std::find_if(m_kept.begin(), m_kept.end(), [&](const PendingSnooze& kept) {
            return kept.alarmID == alarmId && kept.occurrence == snooze->occurrence && kept.timeZone;
        });
        snooze->timeZone = same != m_kept.end() ? same->timeZone : m_context.services.calendar().zoneName();
    }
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
    const auto calendar = m_context.services.calendar();
    // The occurrence is looked for in the zone it fell due in: a change of
    // zone since then moves nothing, only the user's edit does.
    const StandingAlarm standing = [&](const PendingSnooze& kept) -> std::optional<Alarm> {
        if (kept.isRecheck) {
            // A ring again after a check stands for an occurrence already
            // dealt with: it stands while its alarm is there and switched on.
            const auto& alarms = store.alarms();
            const auto it = std::find_if(alarms.begin(), alarms.end(),
                                         [&](const Alarm& alarm) { return alarm.id == kept.alarmID; });
            return it != alarms.end() && it->isEnabled ? std::optional<Alarm>(*it) : std::nullopt;
        }
        if (kept.timeZone) {
            if (const auto dueIn = Calendar::forZone(*kept.timeZone)) {
                if (auto alarm = m_context.alarmWithOccurrence(kept.alarmID, kept.occurrence, *dueIn))
                    return alarm;
            }
        }
        return m_context.alarmWithOccurrence(kept.alarmID, kept.occurrence, calendar);
    };
    std::vector<std::pair<RingRequest, TimePoint>> waiting;
    std::vector<RingRequest> due;
    m_kept.clear();
    for (auto& [kept, alarm] : screenKeptSnoozes(store.pendingSnoozes(), store.alarms(), now, standing)) {
        // The occurrence is the snooze's now: the scheduler's first pass,
        // which looks hours back, must not ring it afresh with no snoozes used.
        m_context.scheduler.claim(kept.alarmID, kept.occurrence);
        m_kept.push_back(kept);
        const RingRequest request{
            .alarm = alarm,
            .snoozeCount = static_cast<int>(std::min<std::int64_t>(kept.snoozeCount, std::numeric_limits<int>::max())),
            .isRecheck = kept.isRecheck,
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

void Snoozes::dropKept(const Uuid& alarmId, TimePoint occurrence)
{
    const auto removed = std::erase_if(
        m_kept, [&](const PendingSnooze& kept) { return kept.alarmID == alarmId && kept.occurrence == occurrence; });
    if (removed > 0)
        storeKept();
}

void Snoozes::followWallClock()
{
    // The waits count real time; the returns they show and keep are read on
    // the wall clock, which a clock change moves under them. Each return is
    // read again from its timer, so a restart brings it back after the time
    // it had left, however the clock moved.
    const auto now = m_context.services.clock.now();
    bool moved = false;
    for (auto& pending : m_pending) {
        const auto returnsAt = now + pending.timer.remaining();
        if (std::chrono::abs(returnsAt - pending.returnsAt) < clockSlack)
            continue;
        pending.returnsAt = returnsAt;
        for (auto& kept : m_kept)
            if (kept.alarmID == pending.request.alarm.id)
                kept.returnsAt = returnsAt;
        moved = true;
    }
    if (!moved)
        return;
    m_context.changed.notify();
    storeKept();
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
