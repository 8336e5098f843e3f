/*
 * Builds small sysfs and procfs trees in a temporary folder and asks PowerSupplies, given that
 * folder as its root, whether the computer runs on battery and has a lid. A table covers the
 * combinations of mains, own battery, a device's battery and lid buttons; a last test points at a
 * root that does not exist.
 */
#include "platform/power/PowerSupplies.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace quellora::platform {
namespace {

using quellora::testing::TempDir;
using Attributes = std::map<std::string, std::string>;

void addSupply(const TempDir& root, const std::string& name, const Attributes& attributes)
{
    const std::filesystem::path folder = root.path() / "sys/class/power_supply" / name;
    std::filesystem::create_directories(folder);
    // One file for each attribute, its value followed by a newline that the reader has to cope
    // with.
    for (const auto& [key, value] : attributes)
        std::ofstream(folder / key) << value << '\n';
}

TEST(PowerSupplies, TheComputersOwnBatteryAndItsLidDecideTheAnswers)
{
    const Attributes mainsOnline{{"type", "Mains"}, {"online", "1"}};
    const Attributes mainsOffline{{"type", "Mains"}, {"online", "0"}};
    const Attributes mouseBattery{{"type", "Battery"}, {"scope", "Device"}};
    struct Case {
        const char* name;
        std::map<std::string, Attributes> supplies;
        std::vector<std::string> lidButtons; // under proc/acpi/button/lid
        bool onBattery;
        bool hasLid;
    };
    // A battery with scope "Device" belongs to a peripheral and changes neither answer. One with
    // scope "System" or none is the computer's own and implies a lid; it means battery power
    // unless a mains supply is online, even if no mains is listed. A lid folder without a button
    // is no lid.
    const Case cases[] = {
        {"nothing listed", {}, {}, false, false},
        {"desktop", {{"AC", mainsOnline}}, {}, false, false},
        {"a mouse's battery only", {{"hidpp_battery_0", mouseBattery}}, {}, false, false},
        {"desktop with a mouse off its cable", {{"AC", mainsOnline}, {"hidpp_battery_0", mouseBattery}}, {}, false,
         false},
        {"laptop on mains", {{"AC", mainsOnline}, {"BAT0", {{"type", "Battery"}, {"scope", "System"}}}}, {}, false,
         true},
        {"laptop on battery", {{"AC", mainsOffline}, {"BAT0", {{"type", "Battery"}}}}, {}, true, true},
        {"laptop on battery beside a mouse", {{"BAT1", {{"type", "Battery"}}}, {"hid-mouse", mouseBattery}}, {},
         true, true},
        {"lid button without a battery", {{"AC", mainsOnline}}, {"LID0"}, false, true},
        {"empty lid folder", {}, {""}, false, false},
    };
    for (const Case& c : cases) {
        // A new root for each case keeps one case's supplies out of the next.
        TempDir root;
        for (const auto& [name, attributes] : c.supplies)
            addSupply(root, name, attributes);
        for (const std::string& button : c.lidButtons)
            std::filesystem::create_directories(root.path() / "proc/acpi/button/lid" / button);
        const PowerSupplies supplies(QString::fromStdString(root.path().string()));
        EXPECT_EQ(supplies.isOnBattery(), c.onBattery) << c.name;
        EXPECT_EQ(supplies.hasLid(), c.hasLid) << c.name;
    }
}

TEST(PowerSupplies, AMissingRootIsADesktopOnMains)
{
    TempDir root;
    const PowerSupplies supplies(QString::fromStdString((root.path() / "missing").string()));
    EXPECT_FALSE(supplies.isOnBattery());
    EXPECT_FALSE(supplies.hasLid());
}

} // namespace
} // namespace quellora::platform
