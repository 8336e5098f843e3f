/*
 * Checks SysfsLidPresence on made-up system trees: a lid button or the computer's own battery
 * marks a notebook, while a peripheral's battery or an empty tree does not. Both the static probe
 * and an object built on the same kind of root are asked.
 */
#include "platform/power/SysfsLidPresence.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quellora::platform {
namespace {

using quellora::testing::TempDir;

void write(const TempDir& root, const std::string& relative, const std::string& text)
{
    const std::filesystem::path path = root.path() / relative;
    // The parent folders are made first, since opening a stream does not create them.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text << "\n";
}

QString rootOf(const TempDir& root) { return QString::fromStdString(root.path().string()); }

TEST(SysfsLidPresence, NotebooksAreKnownByTheirLidOrTheirOwnBattery)
{
    TempDir desktop;
    write(desktop, "sys/class/power_supply/AC/type", "Mains");
    write(desktop, "sys/class/power_supply/hidpp_battery_0/type", "Battery");
    write(desktop, "sys/class/power_supply/hidpp_battery_0/scope", "Device");
    EXPECT_FALSE(SysfsLidPresence::probe(rootOf(desktop))) << "a wireless mouse's battery is no notebook";

    TempDir withBattery;
    // No scope file is written: a battery without one counts as the computer's own.
    write(withBattery, "sys/class/power_supply/BAT0/type", "Battery");
    EXPECT_TRUE(SysfsLidPresence::probe(rootOf(withBattery)));

    TempDir withLid;
    // A lid button alone is enough, with no power supply listed.
    std::filesystem::create_directories(withLid.path() / "proc/acpi/button/lid/LID0");
    EXPECT_TRUE(SysfsLidPresence(rootOf(withLid)).hasLid());

    TempDir empty;
    EXPECT_FALSE(SysfsLidPresence(rootOf(empty)).hasLid());
}

} // namespace
} // namespace quellora::platform
