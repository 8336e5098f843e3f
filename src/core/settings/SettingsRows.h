#pragma once

#include "core/guards/IdleGuardStatus.h"
#include "core/guards/LidGuardStatus.h"
#include "core/model/Alarm.h"
#include "core/model/Settings.h"
#include "core/util/Uuid.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quellora {

// What each row of the settings screen shows, whether it shows at all and
// whether it can be used, from the stored settings and the guards' state.
// The views only draw these.

// An entry of a menu that stores a number of minutes; 0 is "Never".
struct MinutesChoice {
    std::string_view title;
    std::int64_t minutes;
};

inline constexpr std::array<MinutesChoice, 5> ringLimitChoices{
    {{"5 min", 5}, {"10 min", 10}, {"15 min", 15}, {"30 min", 30}, {"Never", 0}}};
inline constexpr std::array<MinutesChoice, 4> idleRingLimitChoices{
    {{"2 min", 2}, {"5 min", 5}, {"10 min", 10}, {"Never", 0}}};
inline constexpr std::array<std::int64_t, 6> idleThresholdChipMinutes{15, 30, 45, 60, 90, 120};
inline constexpr std::int64_t idleThresholdStep = 5;

struct GeneralRows {
    bool launchAtLogin;
    bool use24HourClock;
    bool showInDock;
    bool showNextAlarmInMenuBar;
    bool soundEffects;
    bool companionVoice;
    // Dimmed and fixed while the effect sounds are stored off.
    bool companionVoiceEnabled;
};
GeneralRows generalRows(const Settings& settings);

// The lid guard as the card reads it.
struct LidGuardShown {
    LidGuardInstallPhase phase;
    bool overnightProtecting = false;
    std::string statusText;
    std::string overnightStatusText;
};

struct NeverMissItRows {
    struct StatusLine {
        std::string text;
        bool failed; // red and semibold; purple otherwise
    };

    bool wakeBeforeAlarms;
    bool awakeLeadShown;
    std::int64_t awakeLeadHours;
    std::string awakeLeadLabel;

    bool noWayOutShown;
    bool lidSwitchOn;
    bool lidSwitchEnabled;
    // The protection mode, its caption and the overnight lead.
    bool lidOptionsShown;
    bool hardMode;
    std::string modeCaption;
    bool overnightLeadShown;
    std::int64_t overnightLeadHours;
    std::string overnightLeadLabel;
    std::optional<StatusLine> statusLine;

    bool unmuteOnAlarm;
    bool enforceVolumeFloor;
    bool volumeFloorShown;
    std::string volumeFloorText;

    bool keepAwakeWhileRinging;
    std::int64_t ringLimitMinutes; // as the menu shows it
    bool ringLimitCaptionShown;
};
NeverMissItRows neverMissItRows(const Settings& settings, const LidGuardShown& lidGuard);

struct IdleGuardRows {
    struct AlarmEntry {
        std::optional<Uuid> id; // absent: "Choose an alarm…"
        std::string title;
    };
    struct ThresholdChip {
        std::int64_t minutes;
        std::string title;
        bool selected;
    };
    struct DaysChip {
        std::string title;
        WeekdaySet days;
        bool selected;
    };

    IdleGuardConfig config; // the stored one, or the defaults
    bool on;
    // Off: the switch and the explainer; on: the switch and the six blocks.
    bool explainerShown;
    bool blocksShown;
    bool hasAlarms; // else "Create an alarm first"
    std::vector<AlarmEntry> alarmEntries;
    std::string thresholdLabel;
    std::vector<ThresholdChip> thresholdChips;
    std::vector<DaysChip> daysChips;
    std::int64_t ringLimitMinutes; // as the menu shows it
    // Orange while the user has been still for a minute or more while watched.
    bool statusDotAlert;
};
IdleGuardRows idleGuardRows(const Settings& settings, const std::vector<Alarm>& alarms, const IdleGuardState& state);

// An alarm as the Idle Guard's picker names it: "07:30 · Gym", "6:45 AM (off)".
std::string alarmTitle(const Alarm& alarm, bool use24HourClock);

} // namespace quellora
