#pragma once

namespace quellora {

// The computer's power supply as the readiness checks see it.
class PowerSource {
public:
    virtual ~PowerSource() = default;
    // Running on its own battery right now; false when it cannot be read.
    virtual bool isOnBattery() const = 0;
    // Has a built-in system battery, and so counts as a portable with a lid.
    virtual bool hasLid() const = 0;
};

} // namespace quellora
