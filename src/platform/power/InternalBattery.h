#pragma once

#include <string>

namespace quellora::platform {

// Whether the computer runs on a battery of its own (a laptop, so it has a
// lid): a power supply in `powerSupplyFolder` whose type is "Battery" and
// whose scope is not "Device" (the batteries of mice and headsets).
bool hasInternalBattery(const std::string& powerSupplyFolder = "/sys/class/power_supply");

} // namespace quellora::platform
