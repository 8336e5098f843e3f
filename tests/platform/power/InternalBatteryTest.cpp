/*
 * Checks hasInternalBattery against folders laid out like the kernel's power supply tree, one
 * subfolder per supply with small type and scope files.
 */
#include "platform/power/InternalBattery.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quellora::testing {
namespace {

void addSupply(const TempDir& folder, const std::string& name, const std::string& type, const std::string& scope = {})
{
    std::filesystem::create_directories(folder / name);
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it.
    std::ofstream(folder / (name + "/type")) << type << "\n";
    // No scope means no file at all, not an empty one.
    if (!scope.empty())
        std::ofstream(folder / (name + "/scope")) << scope << "\n";
}

TEST(InternalBattery, OnlyABatteryOfTheComputerItselfCounts)
{
    TempDir folder;
    EXPECT_FALSE(platform::hasInternalBattery(folder.path().string())) << "a desktop without supplies";
    addSupply(folder, "AC", "Mains");
    addSupply(folder, "hidpp_battery_0", "Battery", "Device");
    EXPECT_FALSE(platform::hasInternalBattery(folder.path().string())) << "a mouse's battery";
    // The mains and mouse entries stay in the folder, so the battery has to be found among them.
    addSupply(folder, "BAT0", "Battery", "System");
    EXPECT_TRUE(platform::hasInternalBattery(folder.path().string()));
    EXPECT_FALSE(platform::hasInternalBattery(folder / "missing"));
}

TEST(InternalBattery, ABatteryWithoutAScopeIsTheComputers)
{
    TempDir folder;
    addSupply(folder, "BAT1", "Battery");
    EXPECT_TRUE(platform::hasInternalBattery(folder.path().string()));
}

} // namespace
} // namespace quellora::testing
