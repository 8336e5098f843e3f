/*
 * Works out when repeating timers fire next and lets timers with overlapping windows share a
 * wakeup. A newly placed timer joins an instant already planned, or else keeps its due time and
 * pulls other timers onto it. One placement can therefore move several entries of the shared
 * window map.
 */
#include "core/time/TimerCadence.h"

namespace quellora {

TimerInstant nextRepeatDue(TimerInstant due, Millis interval, TimerInstant firedAt)
{
    const TimerInstant step = interval < Millis(1) ? TimerInstant(Millis(1)) : TimerInstant(interval);
    const TimerInstant next = due + step;
    if (next > firedAt)
        return next;
    // Skips the missed periods but stays on the grid of due times: due 0, interval 10 ms, fired at
    // 25 ms gives 0 + 10 * (2 + 1) = 30 ms.
    return due + step * ((firedAt - due) / step + 1);
}

std::vector<std::uint64_t> WakeupPlan::place(std::uint64_t id, TimerInstant due, Millis tolerance)
{
    Window& window = m_windows[id];
    window.due = due;
    window.tolerance = tolerance;
    std::optional<TimerInstant> shared;
    for (const auto& [otherId, other] : m_windows) {
        if (otherId != id && window.accepts(other.fireAt) && (!shared || other.fireAt < *shared))
            shared = other.fireAt;
    }
    window.fireAt = shared.value_or(due);
    std::vector<std::uint64_t> placed{id};
    if (shared)
        return placed;
    for (auto& [otherId, other] : m_windows) {
        if (otherId != id && other.fireAt != window.fireAt && other.accepts(window.fireAt)) {
            other.fireAt = window.fireAt;
            placed.push_back(otherId);
        }
    }
    return placed;
}

std::optional<WakeupPlan::Firing> WakeupPlan::next(std::uint64_t id) const
{
    const auto it = m_windows.find(id);
    if (it == m_windows.end())
        return std::nullopt;
    return Firing{it->second.due, it->second.fireAt};
}

void WakeupPlan::shift(TimerInstant by)
{
    for (auto& [id, window] : m_windows) {
        window.due += by;
        window.fireAt += by;
    }
}

} // namespace quellora
