/*
 * Drives a simulated clock and event loop for tests. Both schedule calls go through arm(), which
 * stores the timer and lets place() choose its firing moment; advanceTo() then repeatedly takes
 * the earliest one, moves the clock there and runs the callback and posted tasks. A timer keeps
 * its due moment apart from firesAt, which the wakeup plan may set, so m_timers and m_plan have to
 * change together.
 */
#include "support/VirtualTime.h"

#include <algorithm>
#include <utility>

namespace quellora::testing {

namespace {

TimerInstant toInstant(TimePoint at)
{
    return at.time_since_epoch();
}

TimePoint toMoment(TimerInstant instant)
{
    return TimePoint(std::chrono::duration_cast<Millis>(instant));
}

} // namespace

VirtualTime::VirtualTime(TimePoint start) : m_now(start) {}

void VirtualTime::post(Callback task)
{
    m_posted.push_back(std::move(task));
}

std::uint64_t VirtualTime::arm(Millis delay, Millis interval, Millis tolerance, bool repeating, Callback callback)
{
    const auto id = m_nextId++;
    const auto due = m_now + (delay < Millis(0) ? Millis(0) : delay);
    Entry& entry =
        m_timers.emplace(id, Entry{due, interval, tolerance, repeating, std::move(callback), due}).first->second;
    place(id, entry);
    return id;
}

void VirtualTime::place(std::uint64_t id, Entry& entry)
{
    entry.firesAt = entry.due;
    if (entry.tolerance <= Millis(0))
        return;
    // Placing one timer can also move others that share its wakeup, so firesAt is read back for
    // every id the plan returns.
    for (const auto placed : m_plan.place(id, toInstant(entry.due), entry.tolerance))
        m_timers.at(placed).firesAt = toMoment(m_plan.next(placed)->fireAt);
}

std::uint64_t VirtualTime::scheduleOnce(Millis delay, Millis tolerance, Callback callback)
{
    return arm(delay, Millis(0), tolerance, false, std::move(callback));
}

std::uint64_t VirtualTime::scheduleRepeating(Millis interval, Millis tolerance, Callback callback)
{
    // A zero interval would spin forever; the shortest real timer is 1 ms.
    const auto step = interval < Millis(1) ? Millis(1) : interval;
    return arm(step, step, tolerance, true, std::move(callback));
}

void VirtualTime::cancel(std::uint64_t id)
{
    m_timers.erase(id);
    m_plan.forget(id);
}

bool VirtualTime::isArmed(std::uint64_t id) const
{
    return m_timers.count(id) != 0;
}

Millis VirtualTime::remaining(std::uint64_t id) const
{
    const auto it = m_timers.find(id);
    // Measured to the due moment, not to firesAt; an overdue timer and an unknown id both give
    // zero.
    return it == m_timers.end() ? Millis(0) : std::max(it->second.due - m_now, Millis(0));
}

TimePoint VirtualTime::nextDue() const
{
    auto best = TimePoint::max();
    for (const auto& [id, entry] : m_timers)
        best = std::min(best, entry.firesAt);
    return best;
}

void VirtualTime::shiftClockTo(TimePoint moment)
{
    // Timers, plan and clock move by the same amount: a timer with 10 s left still has 10 s after
    // a jump of an hour.
    const auto shift = moment - m_now;
    for (auto& [id, entry] : m_timers) {
        entry.due += shift;
        entry.firesAt += shift;
    }
    m_plan.shift(shift);
    m_now = moment;
}

void VirtualTime::runPending()
{
    while (!m_posted.empty()) {
        // Taken off the queue before it runs, since the task may post more; the loop runs those
        // too.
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
            // The map runs in ascending id order, so the strict comparison leaves a tie with the
            // timer armed first.
            if (entry.firesAt < dueAt) {
                dueAt = entry.firesAt;
                dueId = id;
            }
        }
        // Ids start at 1, so 0 means no timer was found.
        if (dueId == 0 || dueAt > moment)
            break;
        // After jumpTo() a timer can be overdue; it then fires at the current time and the clock
        // does not go back.
        if (dueAt > m_now)
            m_now = dueAt;
        auto it = m_timers.find(dueId);
        // Copied because cancel() below, or the callback itself, may erase the entry that holds
        // it.
        Callback callback = it->second.callback;
        if (it->second.repeating) {
            Entry& entry = it->second;
            // Armed again before the callback runs, so the callback can cancel its own repetition.
            entry.due = toMoment(nextRepeatDue(toInstant(entry.due), entry.interval, toInstant(m_now)));
            place(dueId, entry);
        } else {
            cancel(dueId);
        }
        callback();
        runPending();
    }
    if (moment > m_now)
        m_now = moment;
}

} // namespace quellora::testing
