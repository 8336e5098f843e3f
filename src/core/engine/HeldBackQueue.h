#pragma once

#include "core/engine/RingRequest.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace quellora {

// Due work that waits for the flow on screen to end, first come first
// served. It goes before anything that starts afresh once that flow is over.
class HeldBackQueue {
public:
    // Adds the work unless the same work already waits.
    void add(HeldBackWork work);
    std::optional<HeldBackWork> takeNext();
    bool empty() const { return m_work.empty(); }
    // A ring of the alarm was answered: its snooze returns waiting behind
    // that ring are answered with it.
    void dropSnoozeReturnsOf(const Uuid& alarmId);
    // Takes out the waiting work `drop` picks, in order.
    std::vector<HeldBackWork> takeWhere(const std::function<bool(const HeldBackWork&)>& drop);

private:
    std::deque<HeldBackWork> m_work;
};

} // namespace quellora
