/*
 * Turns a snapshot of facts into the status menu's entries and the text beside the tray icon. Both
 * functions read only their arguments, so a change shows up only when they are called again.
 * Entries are appended in display order.
 */
#include "core/shell/StatusMenuModel.h"

namespace quellora {

namespace {

// U+00B7 MIDDLE DOT and U+2026 HORIZONTAL ELLIPSIS, in UTF-8.
constexpr const char* dot = "\u00B7";
// A plain pointer, so titles start from a std::string: two pointers cannot be added.
constexpr const char* ellipsis = "\u2026";

} // namespace

std::vector<StatusMenuEntry> buildStatusMenu(const StatusMenuFacts& facts)
{
    std::vector<StatusMenuEntry> entries;
    if (facts.update) {
        entries.push_back({false,
                           facts.update->installing ? std::string("Updating") + ellipsis
                                                    : "Install update: version " + facts.update->shown,
                           StatusMenuAction::downloadUpdate});
        // The separator belongs to the update block; without an update the menu starts directly
        // with the alarm line.
        entries.push_back(StatusMenuEntry::line());
    }
    if (facts.nextAlarm) {
        entries.push_back(
            {false,
             std::string("Next alarm ") + dot + " " + facts.nextAlarm->time + " (" + facts.nextAlarm->countdown + ")",
             StatusMenuAction::none});
    } else {
        // Unlike the other optional facts, a missing alarm gets a line of its own.
        entries.push_back({false, "No alarm scheduled", StatusMenuAction::none});
    }
    if (facts.idleGuardStatus)
        entries.push_back(
            {false, std::string("Idle guard ") + dot + " " + *facts.idleGuardStatus, StatusMenuAction::none});
    entries.push_back(StatusMenuEntry::line());
    entries.push_back({false, "Open Quellora", StatusMenuAction::openMainWindow});
    entries.push_back({false, std::string("Add alarm") + ellipsis, StatusMenuAction::addAlarm});
    entries.push_back({false, "Companion", StatusMenuAction::openCompanion});
    if (facts.hasUpdateFeed)
        entries.push_back({false, std::string("Check for Updates") + ellipsis, StatusMenuAction::checkForUpdates});
    entries.push_back(StatusMenuEntry::line());
    entries.push_back({false, "Quit Quellora", StatusMenuAction::quit});
    return entries;
}

std::string statusTitle(std::optional<bool> showNextAlarm, const std::optional<std::string>& nextAlarmTime)
{
    // An absent setting with "07:30" gives " 07:30"; a setting of false gives an empty title.
    if (showNextAlarm.value_or(true) && nextAlarmTime)
        return " " + *nextAlarmTime;
    return {};
}

} // namespace quellora
