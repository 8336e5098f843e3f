#pragma once

#include <optional>
#include <string>

typedef struct sd_bus sd_bus;

namespace quellora::lidguard {

struct BatteryReading {
    bool onBattery = false;        // the computer draws from its own battery
    std::optional<double> percent; // charge left, when known
};

// Below this charge on battery power the guard lets the computer sleep again.
constexpr double lowBatteryPercent = 16.0;

// A reading from UPower (org.freedesktop.UPower on the system bus); nothing
// when UPower does not answer.
std::optional<BatteryReading> readUPowerBattery(sd_bus* bus);

// A reading from the kernel's power supply folder (/sys/class/power_supply):
// on battery when a system battery is there and no external supply is online;
// the charge of the first system battery by name. Batteries of devices (a
// mouse, a keyboard) do not count.
BatteryReading readSysfsBattery(const std::string& powerSupplyFolder);

bool isBatteryTooLow(const BatteryReading& reading);

// Whether a thermal zone of the kernel's thermal folder (/sys/class/thermal)
// has reached its "hot" trip point, or comes within 5 °C of its "critical"
// one; a zone without either counts as hot from 95 °C. Passive trip points,
// where the processor merely slows down, are not a reason to stop.
bool isTooHot(const std::string& thermalFolder);

} // namespace quellora::lidguard
