#include "core/engine/Snoozes.h"

#include "core/engine/ClockReach.h"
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
        // A ring for an occurrence the clock has not come near stands for
        // the one before now, or for now.
        request.occurrence = ClockReach::keptOccurrence(request.alarm, *request.occurrence, now,
                                                        request.dueIn.value_or(m_context.services.calendar()));
    }
    // The occurrence is the snooze's until its return is answered.
    if (request.occurrence)
        m_context.scheduler.claim(id, *request.occurrence);
    keep(id, keptFor(request, now + length));
    Timer timer = m_context.services.timers.once(length, m_context.guarded([this, id, onReturn = std::move(onReturn)] {
        // The timer's own pending entry goes first; keep what it carries,
        // as a clock put right may have left it. The kept snooze stays: its
        // ring is not answered yet.
        const auto pending = std::find_if(m_pending.begin(), m_pending.end(),
                                          [&](const Pending& p) { return p.request.alarm.id == id; });
        if (pending == m_pending.end())
            return;
        const RingRequest returning = pending->request;
        const auto ring = onReturn;
        dropTimer(id);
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

std::optional<PendingSnooze> Snoozes::keptFor(const RingRequest& request, TimePoint returnsAt)
{
    if (!request.occurrence)
        return std::nullopt;
    return PendingSnooze{.alarmID = request.alarm.id,
                         .occurrence = *request.occurrence,
                         .snoozeCount = request.snoozeCount,
                         .returnsAt = returnsAt,
                         .timeZone = request.dueIn ? std::optional(request.dueIn->zoneName()) : std::nullopt,
                         .isRecheck = request.isRecheck};
}

void Snoozes::keep(const Uuid& alarmId, std::optional<PendingSnooze> snooze)
{
    if (snooze && !snooze->timeZone) {
        // A ring that does not know the zone its occurrence fell due in (kept
        // by an older build) takes another snooze's of the same ring, else
        // the zone of now.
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
    std::vector<std::pair<RingRequest, TimePoint>> waiting;
    std::vector<RingRequest> due;
    m_kept.clear();
    for (auto& [kept, alarm] : screenKeptSnoozes(store.pendingSnoozes(), store.alarms(), now)) {
        // The occurrence is the snooze's now: the scheduler's first pass,
        // which looks hours back, must not ring it afresh with no snoozes used.
        m_context.scheduler.claim(kept.alarmID, kept.occurrence);
        m_kept.push_back(kept);
        std::optional<Calendar> dueIn;
        if (kept.timeZone) {
            if (auto zone = Calendar::forZone(*kept.timeZone))
                dueIn = std::move(*zone);
        }
        const RingRequest request{
            .alarm = alarm,
            .snoozeCount = static_cast<int>(std::min<std::int64_t>(kept.snoozeCount, std::numeric_limits<int>::max())),
            .isRecheck = kept.isRecheck,
            .occurrence = kept.occurrence,
            .dueIn = std::move(dueIn)};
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

void Snoozes::followClockBack(TimePoint now)
{
    bool moved = false;
    for (auto& pending : m_pending) {
        auto& occurrence = pending.request.occurrence;
        if (!occurrence || ClockReach::covers(*occurrence, now))
            continue;
        const auto& dueIn = pending.request.dueIn;
        occurrence = ClockReach::keptOccurrence(pending.request.alarm, *occurrence, now,
                                                dueIn.value_or(m_context.services.calendar()));
        keep(pending.request.alarm.id, keptFor(pending.request, pending.returnsAt));
        moved = true;
    }
    if (moved)
        storeKept();
}

bool Snoozes::followStore()
{
    // The running program rings a waiting return whatever the user did to its
    // alarm, as a restart does from the kept snooze; once the alarm is deleted
    // a restart has nothing to ring, and neither has the running program.
    const auto& alarms = m_context.services.store.alarms();
    const auto gone = [&](const Uuid& id) {
        return std::none_of(alarms.begin(), alarms.end(), [&](const Alarm& alarm) { return alarm.id == id; });
    };
    std::vector<Uuid> deleted;
    for (const auto& pending : m_pending)
        if (gone(pending.request.alarm.id))
            deleted.push_back(pending.request.alarm.id);
    for (const auto& kept : m_kept)
        if (gone(kept.alarmID))
            deleted.push_back(kept.alarmID);
    for (const auto& id : deleted)
        cancel(id);
    return !deleted.empty();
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
