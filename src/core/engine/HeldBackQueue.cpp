/*
 * Keeps waiting work in the order it was added and serves it from the front. Duplicates are turned
 * away on entry, and work taken or dropped from the middle leaves the rest in order.
 */
#include "core/engine/HeldBackQueue.h"

#include <algorithm>

namespace quellora {

namespace {

// The alarm counts by its id alone, so a request with an edited copy of it is still the same work,
// and the one already waiting stays. A first and a second snooze of one occurrence differ by their
// count, and both may wait.
bool sameWork(const HeldBackWork& a, const HeldBackWork& b)
{
    return a.kind == b.kind && a.request.alarm.id == b.request.alarm.id &&
           a.request.occurrence == b.request.occurrence && a.request.snoozeCount == b.request.snoozeCount &&
           a.request.isRecheck == b.request.isRecheck;
}

} // namespace

void HeldBackQueue::add(HeldBackWork work)
{
    const bool alreadyWaiting =
        std::any_of(m_work.begin(), m_work.end(), [&](const HeldBackWork& held) { return sameWork(held, work); });
    if (!alreadyWaiting)
        m_work.push_back(std::move(work));
}

std::optional<HeldBackWork> HeldBackQueue::takeNext()
{
    if (m_work.empty())
        return std::nullopt;
    HeldBackWork next = std::move(m_work.front());
    m_work.pop_front();
    return next;
}

void HeldBackQueue::dropSnoozeReturnsOf(const Uuid& alarmId)
{
    std::erase_if(m_work, [&](const HeldBackWork& held) {
        return held.kind == HeldBackWork::Kind::ring && held.request.alarm.id == alarmId &&
               held.request.isSnoozeReturn();
    });
}

std::vector<HeldBackWork> HeldBackQueue::takeWhere(const std::function<bool(const HeldBackWork&)>& drop)
{
    std::vector<HeldBackWork> taken;
    std::deque<HeldBackWork> kept;
    // Each item is judged before it is moved into one of the two lists.
    for (auto& work : m_work)
        (drop(work) ? taken.emplace_back(std::move(work)) : kept.emplace_back(std::move(work)));
    m_work = std::move(kept);
    return taken;
}

} // namespace quellora
