#pragma once

#include <optional>

namespace quellora {

// How long nobody has touched keyboard, mouse or touchpad, system-wide.
class IdleTime {
public:
    virtual ~IdleTime() = default;

    // Seconds since the last user input; absent when the system cannot say.
    virtual std::optional<double> seconds() const = 0;
};

} // namespace quellora
