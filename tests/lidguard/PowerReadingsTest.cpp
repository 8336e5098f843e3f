/*
 * Checks how battery and heat readings turn into a decision to stop. Tables describe small trees
 * of files laid out like the kernel's, writeAttributes puts them into a temporary folder, and the
 * reader is pointed at that folder instead of the real one. The charge limit is also tested
 * directly with readings that need no files.
 */
#include "parts/PowerReadings.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace quellora::lidguard {
namespace {

namespace fs = std::filesystem;

// Writes a kernel-like folder: "<entry>/<attribute>" -> value.
void writeAttributes(const fs::path& folder, const std::map<std::string, std::string>& attributes)
{
    // An entry such as "BAT0/type" first makes the folder BAT0. The value ends with a newline as
    // in sysfs, so the readers have to cope with one.
    for (const auto& [name, value] : attributes) {
        fs::create_directories((folder / name).parent_path());
        std::ofstream(folder / name) << value << '\n';
    }
}

TEST(PowerReadingsTest, SysfsBatteryCountsOnlySystemBatteriesWithoutAnOnlineSupply)
{
    struct Case {
        const char* what;
        std::map<std::string, std::string> attributes;
        bool onBattery;
        std::optional<double> percent;
        bool tooLow;
    };
    // The 16 and 15 percent rows pin the limit from both sides: 15 is already too low. The adapter
    // rows differ in "online" alone, and with "1" the same 15 percent is fine. An unreadable
    // charge still counts as on battery, but leaves the percent empty.
    const std::vector<Case> cases = {
        {"no supply at all", {}, false, std::nullopt, false},
        {"16 percent on battery", {{"BAT0/type", "Battery"}, {"BAT0/capacity", "16"}}, true, 16.0, false},
        {"15 percent on battery", {{"BAT0/type", "Battery"}, {"BAT0/capacity", "15"}}, true, 15.0, true},
        {"15 percent on the adapter",
         {{"AC/type", "Mains"}, {"AC/online", "1"}, {"BAT0/type", "Battery"}, {"BAT0/capacity", "15"}},
         false,
         15.0,
         false},
        {"adapter unplugged",
         {{"AC/type", "Mains"}, {"AC/online", "0"}, {"BAT0/type", "Battery"}, {"BAT0/capacity", "15"}},
         true,
         15.0,
         true},
        {"a mouse's low battery does not count",
         {{"hid-mouse/type", "Battery"},
          {"hid-mouse/scope", "Device"},
          {"hid-mouse/capacity", "3"},
          {"BAT0/type", "Battery"},
          {"BAT0/scope", "System"},
          {"BAT0/capacity", "80"}},
         true,
         80.0,
         false},
        {"unreadable charge never stops",
         {{"BAT0/type", "Battery"}, {"BAT0/capacity", "lots"}},
         true,
         std::nullopt,
         false},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case keeps the supplies of one row out of the next.
        quellora::testing::TempDir folder;
        writeAttributes(folder.path(), c.attributes);
        const BatteryReading reading = readSysfsBattery(folder.path().string());
        EXPECT_EQ(reading.onBattery, c.onBattery) << c.what;
        EXPECT_EQ(reading.percent, c.percent) << c.what;
        EXPECT_EQ(isBatteryTooLow(reading), c.tooLow) << c.what;
    }
}

// The fraction is rounded before the comparison: 15.6 counts as 16 and goes on, 15.4 counts as 15
// and stops. On the adapter even 3 percent is fine, and an unknown charge does not stop anything.
TEST(PowerReadingsTest, UPowersFractionalChargeCountsAsTheWholePercentShown)
{
    EXPECT_FALSE(isBatteryTooLow({true, 15.6}));
    EXPECT_TRUE(isBatteryTooLow({true, 15.4}));
    EXPECT_FALSE(isBatteryTooLow({false, 3.0}));
    EXPECT_FALSE(isBatteryTooLow({true, std::nullopt}));
}

TEST(PowerReadingsTest, HeatStopsAtHotOrNearCriticalTripPoints)
{
    struct Case {
        const char* what;
        std::map<std::string, std::string> attributes;
        bool tooHot;
    };
    // Temperatures are in thousandths of a degree. Without trip points 95000 is too hot, yet 96000
    // is not when a critical point lies at 105000, because the limit is then 105000 - 5000 =
    // 100000. The next row sits exactly on that limit and stops. A hot point stops at its own
    // value, without a margin, and one hot zone is enough.
    const std::vector<Case> cases = {
        {"no zones", {}, false},
        {"warm, no trip points", {{"thermal_zone0/temp", "70000"}}, false},
        {"95 degrees, no trip points", {{"thermal_zone0/temp", "95000"}}, true},
        {"past a passive trip only",
         {{"thermal_zone0/temp", "96000"},
          {"thermal_zone0/trip_point_0_type", "passive"},
          {"thermal_zone0/trip_point_0_temp", "60000"},
          {"thermal_zone0/trip_point_1_type", "critical"},
          {"thermal_zone0/trip_point_1_temp", "105000"}},
         false},
        {"within 5 degrees of critical",
         {{"thermal_zone0/temp", "100000"},
          {"thermal_zone0/trip_point_0_type", "critical"},
          {"thermal_zone0/trip_point_0_temp", "105000"}},
         true},
        {"at the hot trip of the second zone",
         {{"thermal_zone0/temp", "40000"},
          {"thermal_zone1/temp", "80000"},
          {"thermal_zone1/trip_point_0_type", "hot"},
          {"thermal_zone1/trip_point_0_temp", "80000"}},
         true},
        {"a zone that reads nothing", {{"thermal_zone0/temp", ""}}, false},
    };
    // The case's name goes into the failure message, since the loop shares one expectation.
    for (const Case& c : cases) {
        quellora::testing::TempDir folder;
        writeAttributes(folder.path(), c.attributes);
        EXPECT_EQ(isTooHot(folder.path().string()), c.tooHot) << c.what;
    }
}

} // namespace
} // namespace quellora::lidguard
