#pragma once

#include <chrono>

namespace quellora {

using Millis = std::chrono::milliseconds;
using Seconds = std::chrono::seconds;
// Moments are UTC milliseconds since the Unix epoch.
using TimePoint = std::chrono::time_point<std::chrono::system_clock, Millis>;

// The current moment. The core never reads the wall clock itself.
class Clock {
public:
    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
};

} // namespace quellora
