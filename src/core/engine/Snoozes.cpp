#include "core/engine/Snoozes.h"

#include "core/engine/EngineContext.h"
#include "core/model/Settings.h"
#include "core/ports/AppDelegateHooks.h"
#include "core/ports/PowerManager.h"

namespace quellora {

Snoozes::Snoozes(EngineContext& context) : m_context(context) {}

void Snoozes::start(RingRequest request, Millis length, std::function<void(RingRequest)> onReturn)
{
    cancel(request.alarm.id);
    const Uuid id = request.alarm.id;
    Timer timer = m_context.services.timers.once(
        length, m_context.guarded([this, request = std::move(request), onReturn = std::move(onReturn)] {
            // The timer's own pending entry goes first; keep what it carries.
            const RingRequest returning = request;
            const auto ring = onReturn;
            cancel(returning.alarm.id);
            ring(returning);
        }));
    m_pending.push_back(Pending{id, std::move(timer)});
    m_context.changed.notify();

    m_statusItemHidden = true;
    if (m_context.late.appDelegate)
        m_context.late.appDelegate->setMenuBarHiddenForSnooze(true, length + statusItemGrace);
    m_context.services.power.preventSleepUntilAlarm();
    if (m_context.settings().wakeMacFromSleep)
        m_context.services.power.scheduleWake(m_context.services.clock.now() + length);
}

void Snoozes::cancel(const Uuid& alarmId)
{
    const auto removed =
        std::erase_if(m_pending, [&](const Pending& pending) { return pending.alarmId == alarmId; });
    if (removed > 0)
        m_context.changed.notify();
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
