#include "support/VirtualTime.h"

#include <utility>

namespace quellora::testing {

VirtualTime::VirtualTime(TimePoint start) : m_now(start) {}

void VirtualTime::post(Callback task)
{
    m_posted.push_back(std::move(task));
}

std::uint64_t VirtualTime::arm(Millis delay, Millis interval, bool repeating, Callback callback)
{
    const auto id = m_nextId++;
    m_timers.emplace(id, Entry{m_now + (delay < Millis(0) ? Millis(0) : delay), interval, repeating, std::move(callback)});
    return id;
}

std::uint64_t VirtualTime::scheduleOnce(Millis delay, Millis, Callback callback)
{
    return arm(delay, Millis(0), false, std::move(callback));
}

std::uint64_t VirtualTime::scheduleRepeating(Millis interval, Millis, Callback callback)
{
    // A zero interval would spin forever; the shortest real timer is 1 ms.
    const auto step = interval < Millis(1) ? Millis(1) : interval;
    return arm(step, step, true, std::move(callback));
}

void VirtualTime::cancel(std::uint64_t id)
{
    m_timers.erase(id);
}

bool VirtualTime::isArmed(std::uint64_t id) const
{
    return m_timers.count(id) != 0;
}

TimePoint VirtualTime::nextDue() const
{
    auto best = TimePoint::max();
    for (const auto& [id, entry] : m_timers)
        if (entry.due < best)
            best = entry.due;
    return best;
}

void VirtualTime::shiftClockTo(TimePoint moment)
{
    const auto shift = moment - m_now;
    for (auto& [id, entry] : m_timers)
        entry.due += shift;
    m_now = moment;
}

void VirtualTime::runPending()
{
    while (!m_posted.empty()) {
        auto task = std::move(m_posted.front());
        m_posted.pop_front();
        task();
    }
}

void VirtualTime::advance(Millis span)
{
    advanceTo(m_now + span);
}

void VirtualTime::advanceTo(TimePoint moment)
{
    runPending();
    for (;;) {
        std::uint64_t dueId = 0;
        auto dueAt = TimePoint::max();
        for (const auto& [id, entry] : m_timers) {
            if (entry.due < dueAt) {
                dueAt = entry.due;
                dueId = id;
            }
        }
        if (dueId == 0 || dueAt > moment)
            break;
        if (dueAt > m_now)
            m_now = dueAt;
        auto it = m_timers.find(dueId);
        Callback callback = it->second.callback;
        if (it->second.repeating)
            it->second.due += it->second.interval;
        else
            m_timers.erase(it);
        callback();
        runPending();
    }
    if (moment > m_now)
        m_now = moment;
}

} // namespace quellora::testing
