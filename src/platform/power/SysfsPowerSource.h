#pragma once

#include "core/ports/PowerSource.h"

#include <optional>
#include <string>

namespace quellora::platform {

// The power supply as the kernel lists it under /sys/class/power_supply: a
// system battery (type "Battery", not a device's own) means a portable; on
// battery when such a battery is there and no mains or USB supply is online.
// Anything unreadable counts as plugged in and as no battery.
class SysfsPowerSource final : public PowerSource {
public:
    explicit SysfsPowerSource(std::string folder = "/sys/class/power_supply");

    bool isOnBattery() const override;
    // Looked up once, on first use.
    bool hasLid() const override;

private:
    std::string m_folder;
    mutable std::optional<bool> m_hasLid;
};

} // namespace quellora::platform
