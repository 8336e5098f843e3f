#pragma once

#include "core/ports/Clock.h"

#include <functional>

namespace quellora::ui {

// The core's clock over a function of the moment, for screens still handed a
// function rather than the program's clock; without one it reads the wall
// clock.
class NowClock final : public Clock {
public:
    using Now = std::function<TimePoint()>;
    explicit NowClock(Now now = {}) : m_now(std::move(now)) {}

    TimePoint now() const override;

private:
    Now m_now;
};

} // namespace quellora::ui
