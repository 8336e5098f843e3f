/*
 * Checks the status menu as plain data, without showing one. buildStatusMenu turns a set of facts
 * into an ordered list of entries, and each test compares the whole list of titles before looking
 * at single actions and enabled flags. statusTitle is tested separately and gives the short text
 * for the next alarm.
 */
#include "core/shell/StatusMenuModel.h"

#include <gtest/gtest.h>

namespace quellora {
namespace {

// Separators become a dash in the list, so one comparison covers their places as well as the
// wording and order.
std::vector<std::string> titles(const std::vector<StatusMenuEntry>& entries)
{
    std::vector<std::string> out;
    for (const auto& entry : entries)
        out.push_back(entry.separator ? "—" : entry.title);
    return out;
}

TEST(StatusMenuModelTest, NoAlarmNoGuardNoUpdate)
{
    StatusMenuFacts facts;
    facts.hasUpdateFeed = true;
    const auto entries = buildStatusMenu(facts);
    EXPECT_EQ(titles(entries), (std::vector<std::string>{"No alarm scheduled", "—", "Open Quellora", "Add alarm\u2026",
                                                         "Companion", "Check for Updates\u2026", "—", "Quit Quellora"}));
    // Separators count as entries, which is why the commands below begin at 2 and not at 1.
    EXPECT_FALSE(entries[0].enabled()) << "informational lines are disabled";
    EXPECT_EQ(entries[2].action, StatusMenuAction::openMainWindow);
    EXPECT_EQ(entries[3].action, StatusMenuAction::addAlarm);
    EXPECT_EQ(entries[4].action, StatusMenuAction::openCompanion);
    EXPECT_EQ(entries[5].action, StatusMenuAction::checkForUpdates);
    EXPECT_EQ(entries.back().action, StatusMenuAction::quit);
    EXPECT_TRUE(entries.back().enabled());
}

TEST(StatusMenuModelTest, NextAlarmIdleGuardAndUpdateOnOffer)
{
    StatusMenuFacts facts;
    // An update on offer adds an entry and a separator at the top. It does not depend on
    // hasUpdateFeed, which only decides whether the entry to check for updates appears.
    facts.update = StatusMenuFacts::Update{"1.5", false};
    facts.nextAlarm = StatusMenuFacts::NextAlarm{"7:00 AM", "in 2h 0m"};
    facts.idleGuardStatus = "Armed";
    facts.hasUpdateFeed = false;
    const auto entries = buildStatusMenu(facts);
    EXPECT_EQ(titles(entries),
              (std::vector<std::string>{"Install update: version 1.5", "—", "Next alarm \u00B7 7:00 AM (in 2h 0m)",
                                        "Idle guard \u00B7 Armed", "—", "Open Quellora", "Add alarm\u2026", "Companion",
                                        "—", "Quit Quellora"}));
    EXPECT_EQ(entries[0].action, StatusMenuAction::downloadUpdate);
    EXPECT_FALSE(entries[2].enabled());
    EXPECT_FALSE(entries[3].enabled());

    // The entry keeps its place at the top while installing; only a menu built anew shows the
    // change.
    facts.update->installing = true;
    EXPECT_EQ(buildStatusMenu(facts).front().title, "Updating\u2026");
}

// A title that is shown begins with a space; switched off or without an alarm it is empty, with no
// space left behind.
TEST(StatusMenuModelTest, TitleShowsTheNextAlarmUnlessSwitchedOff)
{
    EXPECT_EQ(statusTitle(std::nullopt, std::string("07:00")), " 07:00") << "absent counts as on";
    EXPECT_EQ(statusTitle(true, std::string("7:00 AM")), " 7:00 AM");
    EXPECT_EQ(statusTitle(false, std::string("07:00")), "");
    EXPECT_EQ(statusTitle(true, std::nullopt), "");
}

} // namespace
} // namespace quellora
