/*
 * Reads the battery charge and the temperatures and judges whether either has passed its limit. A
 * battery reading comes from UPower over the bus or from the kernel's power supply folder, in the
 * same structure, so isBatteryTooLow() need not know the source. A value that cannot be read
 * raises no alarm: an unknown charge is not low, and a zone without a temperature is not hot.
 * Nothing is kept between calls.
 */
#include "PowerReadings.h"

#include <dirent.h>
#include <fcntl.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace quellora::lidguard {

namespace {

// Thermal values are in thousandths of a degree Celsius, so 95000 is 95 °C.
constexpr long hotFallbackMilliCelsius = 95000;
constexpr long criticalMarginMilliCelsius = 5000;
constexpr int maxTripPoints = 32;

// A small kernel attribute file, without its trailing line feed; sysfs
// entries are links into the device tree, so links are followed here.
std::optional<std::string> readAttribute(const std::string& path)
{
    // O_NONBLOCK keeps the open from waiting on a pipe, and O_NOCTTY keeps a terminal from
    // becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    char buffer[256];
    ssize_t count;
    do
        count = ::read(fd, buffer, sizeof buffer - 1);
    while (count < 0 && errno == EINTR);
    ::close(fd);
    if (count < 0)
        return std::nullopt;
    // An empty file gives an empty string, not nothing; readNumber() has to tell the two apart
    // from a number itself.
    std::string text(buffer, static_cast<size_t>(count));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

std::optional<long> readNumber(const std::string& path)
{
    const std::optional<std::string> text = readAttribute(path);
    if (!text || text->empty())
        return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text->c_str(), &end, 10);
    // The whole text must be the number: "42" passes, while "42%" leaves `end` at the percent sign
    // and gives nothing. A value too large for long sets errno.
    if (errno != 0 || *end != '\0')
        return std::nullopt;
    return value;
}

// An empty prefix matches each name that does not begin with a dot. A folder that cannot be opened
// gives an empty list, the same as one without matches.
std::vector<std::string> entriesOf(const std::string& folder, const std::string& prefix)
{
    std::vector<std::string> names;
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return names;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name.front() != '.' && name.compare(0, prefix.size(), prefix) == 0)
            names.push_back(name);
    }
    ::closedir(listing);
    // readdir() promises no order; sorting makes "the first battery" the same one at each call,
    // BAT0 before BAT1.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// Gives nothing only when there is no bus or OnBattery cannot be read. If just the charge is
// missing, the reading still stands with `percent` unset, and the helper does not turn to sysfs
// for it.
std::optional<BatteryReading> readUPowerBattery(sd_bus* bus)
{
    if (!bus)
        return std::nullopt;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    // sd-bus stores a 'b' property as an int, so a bool here would be too small.
    int onBattery = 0;
    int result = sd_bus_get_property_trivial(bus, "org.freedesktop.UPower", "/org/freedesktop/UPower",
                                             "org.freedesktop.UPower", "OnBattery", &error, 'b', &onBattery);
    // Freeing also resets the error, which the next call needs since it is handed the same
    // variable.
    sd_bus_error_free(&error);
    if (result < 0)
        return std::nullopt;
    BatteryReading reading;
    reading.onBattery = onBattery != 0;
    // On external power the charge plays no part in the decision, so the other two bus calls are
    // spared.
    if (!reading.onBattery)
        return reading;

    const char* display = "/org/freedesktop/UPower/devices/DisplayDevice";
    int present = 0;
    result = sd_bus_get_property_trivial(bus, "org.freedesktop.UPower", display, "org.freedesktop.UPower.Device",
                                         "IsPresent", &error, 'b', &present);
    sd_bus_error_free(&error);
    double percent = 0.0;
    if (result >= 0 && present) {
        result = sd_bus_get_property_trivial(bus, "org.freedesktop.UPower", display, "org.freedesktop.UPower.Device",
                                             "Percentage", &error, 'd', &percent);
        sd_bus_error_free(&error);
        if (result >= 0)
            reading.percent = percent;
    }
    return reading;
}

BatteryReading readSysfsBattery(const std::string& powerSupplyFolder)
{
    BatteryReading reading;
    bool externalOnline = false;
    bool systemBattery = false;
    for (const std::string& name : entriesOf(powerSupplyFolder, "")) {
        const std::string supply = powerSupplyFolder + "/" + name + "/";
        const std::optional<std::string> type = readAttribute(supply + "type");
        if (!type)
            continue;
        // Each supply that is not a battery counts as external; without a readable "online" value
        // it counts as offline.
        if (*type != "Battery") {
            externalOnline = externalOnline || readNumber(supply + "online").value_or(0) == 1;
            continue;
        }
        const std::optional<std::string> scope = readAttribute(supply + "scope");
        // A battery without a scope file is taken as the computer's own.
        if (scope && *scope != "System")
            continue;
        // The first system battery settles the charge even when its capacity cannot be read; a
        // second one is not asked instead.
        if (!systemBattery) {
            systemBattery = true;
            if (const std::optional<long> capacity = readNumber(supply + "capacity"))
                reading.percent = static_cast<double>(*capacity);
        }
    }
    // Decided after the loop, because an online supply may come later in the sorted names than the
    // battery.
    reading.onBattery = systemBattery && !externalOnline;
    return reading;
}

// With the limit at 16, a charge of 15.4 rounds to 15 and is too low, while 15.5 rounds to 16 and
// is not.
bool isBatteryTooLow(const BatteryReading& reading)
{
    // Compared as the whole percentage the desktop shows: 15.6 reads as 16.
    return reading.onBattery && reading.percent && std::round(*reading.percent) < lowBatteryPercent;
}

bool isTooHot(const std::string& thermalFolder)
{
    for (const std::string& zone : entriesOf(thermalFolder, "thermal_zone")) {
        const std::string folder = thermalFolder + "/" + zone + "/";
        const std::optional<long> temperature = readNumber(folder + "temp");
        // Zero or less is taken as a zone without a usable reading, not as a cold one.
        if (!temperature || *temperature <= 0)
            continue;
        std::optional<long> limit;
        // Trip points are numbered from 0, so the first one without a type ends the search; the
        // bound keeps the loop finite in any case.
        for (int trip = 0; trip < maxTripPoints; ++trip) {
            const std::string prefix = folder + "trip_point_" + std::to_string(trip) + "_";
            const std::optional<std::string> type = readAttribute(prefix + "type");
            if (!type)
                break;
            const std::optional<long> at = readNumber(prefix + "temp");
            if (!at || *at <= 0)
                continue;
            // The lowest limit wins: "hot" at 98000 and "critical" at 100000 give 98000 and 95000,
            // so the zone counts as hot from 95000. Other trip types leave this unset and do not
            // touch `limit`.
            std::optional<long> tripLimit;
            if (*type == "hot")
                tripLimit = *at;
            else if (*type == "critical")
                tripLimit = *at - criticalMarginMilliCelsius;
            if (tripLimit)
                limit = std::min(limit.value_or(*tripLimit), *tripLimit);
        }
        if (*temperature >= limit.value_or(hotFallbackMilliCelsius))
            return true;
    }
    return false;
}

} // namespace quellora::lidguard
