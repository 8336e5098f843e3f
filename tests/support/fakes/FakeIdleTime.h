#pragma once

#include "core/ports/Clock.h"
#include "core/ports/IdleTime.h"

#include <chrono>

namespace quellora::testing {

// System idle time that grows with the clock from the user's last input.
class FakeIdleTime final : public IdleTime {
public:
    explicit FakeIdleTime(const Clock& clock) : m_clock(clock), lastInput(clock.now()) {}

    std::optional<double> seconds() const override
    {
        if (!available)
            return std::nullopt;
        return std::chrono::duration<double>(m_clock.now() - lastInput).count();
    }
    void touch() { lastInput = m_clock.now(); }

private:
    const Clock& m_clock;

public:
    TimePoint lastInput;
    bool available = true;
};

} // namespace quellora::testing
