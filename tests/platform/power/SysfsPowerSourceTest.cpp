/*
 * Writes small directories of attribute files, one directory per power supply, and checks what
 * SysfsPowerSource answers about running on battery and having a lid. A table holds the cases;
 * supply() lays each one out in a fresh TempDir before the source is built over it, so the outcome
 * does not depend on whether the files are read at construction or at each question.
 */
#include "platform/power/SysfsPowerSource.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

using namespace quellora;
using namespace quellora::testing;

namespace {

void supply(const TempDir& root, const std::string& name, const std::map<std::string, std::string>& values)
{
    // The directory has to come first: an ofstream creates a missing file but not a missing
    // folder.
    std::filesystem::create_directories(root / name);
    for (const auto& [key, value] : values)
        std::ofstream(root / (name + "/" + key)) << value << '\n';
}

TEST(SysfsPowerSourceTest, BatteryAndMainsDecideTheAnswers)
{
    struct Case {
        const char* name;
        std::map<std::string, std::map<std::string, std::string>> supplies;
        bool onBattery;
        bool hasLid;
    };
    // The two laptop cases differ in nothing but the mains' online value, 1 against 0, and that
    // alone flips onBattery.
    const Case cases[] = {
        {"desktop", {{"AC", {{"type", "Mains"}, {"online", "1"}}}}, false, false},
        {"nothing listed", {}, false, false},
        {"laptop on mains", {{"AC", {{"type", "Mains"}, {"online", "1"}}}, {"BAT0", {{"type", "Battery"}}}}, false, true},
        {"laptop on battery", {{"AC", {{"type", "Mains"}, {"online", "0"}}}, {"BAT0", {{"type", "Battery"}}}}, true, true},
        {"a mouse's battery only", {{"hid-mouse", {{"type", "Battery"}, {"scope", "Device"}}}}, false, false},
    };
    for (const auto& c : cases) {
        TempDir root;
        for (const auto& [name, values] : c.supplies)
            supply(root, name, values);
        platform::SysfsPowerSource source(root.path().string());
        EXPECT_EQ(source.isOnBattery(), c.onBattery) << c.name;
        EXPECT_EQ(source.hasLid(), c.hasLid) << c.name;
    }
}

} // namespace
