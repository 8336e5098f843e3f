#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quellora {

enum class StatusMenuAction {
    none,
    downloadUpdate,
    openMainWindow,
    addAlarm,
    openCompanion,
    checkForUpdates,
    quit,
};

struct StatusMenuEntry {
    bool separator = false;
    std::string title;
    StatusMenuAction action = StatusMenuAction::none;
    // Entries with an action are enabled; the informational lines are not.
    bool enabled() const { return action != StatusMenuAction::none; }

    static StatusMenuEntry line() { return {true, {}, StatusMenuAction::none}; }
    bool operator==(const StatusMenuEntry&) const = default;
};

// Everything the status menu shows, read from the program's state at the
// moment the menu opens.
struct StatusMenuFacts {
    struct Update {
        std::string shown;     // the offered version as displayed
        bool installing = false;
    };
    struct NextAlarm {
        std::string time;      // the alarm's time of day as the user's clock shows it
        std::string countdown; // e.g. "in 8h 12m"
    };
    std::optional<Update> update;
    std::optional<NextAlarm> nextAlarm;
    std::optional<std::string> idleGuardStatus; // present while the Idle Guard is on
    bool hasUpdateFeed = false;
};

// The entries of the status menu, top to bottom.
std::vector<StatusMenuEntry> buildStatusMenu(const StatusMenuFacts& facts);

// The text beside the tray icon: a space and the next alarm's time, or empty.
// `showNextAlarm` absent counts as shown.
std::string statusTitle(std::optional<bool> showNextAlarm, const std::optional<std::string>& nextAlarmTime);

} // namespace quellora
