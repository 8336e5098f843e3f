/*
 * Turns the stored settings, the alarm list and the guards' state into plain values that a view
 * can draw without further decisions. One function builds one struct for each card, and a small
 * helper names an alarm for the picker. They only read their arguments and keep no state, so a
 * result is a snapshot and has to be built again after a change.
 */
#include "core/settings/SettingsRows.h"

#include "core/design/Formatting.h"

#include <utility>

namespace quellora {

namespace {

constexpr std::string_view hardCaption = "Close the lid for the night, it still rings. Keep it plugged in.";
constexpr std::string_view standardCaption = "Once it rings, closing the lid won't stop it. Leave it open at night.";
constexpr std::int64_t stillnessAlertSeconds = 60;

// There is a line in two cases only: the install failed, or the overnight protection is running. A
// failure sets the flag even while protection runs. The text follows the stored mode and not the
// phase, so a failure in hard mode shows the overnight text.
std::optional<NeverMissItRows::StatusLine> lidStatusLine(const Settings& settings, const LidGuardShown& lidGuard)
{
    const bool failed = lidGuard.phase.kind == LidGuardInstallPhase::Kind::failed;
    if (!failed && !lidGuard.overnightProtecting)
        return std::nullopt;
    const bool hard = settings.overnightGuardEnabled.value_or(false);
    return NeverMissItRows::StatusLine{hard ? lidGuard.overnightStatusText : lidGuard.statusText, failed};
}

} // namespace

GeneralRows generalRows(const Settings& settings)
{
    // The voice row is locked by the stored soundEffects value, not by the effective one, so only
    // a stored false disables it.
    return GeneralRows{
        .launchAtLogin = settings.launchAtLogin,
        .use24HourClock = settings.use24HourClock,
        .showInDock = settings.showInDock,
        .showNextAlarmInMenuBar = settings.effectiveShowNextAlarmInMenuBar(),
        .soundEffects = settings.effectiveSoundEffects(),
        .companionVoice = settings.effectiveCompanionVoice(),
        .companionVoiceEnabled = settings.soundEffects != false,
    };
}

NeverMissItRows neverMissItRows(const Settings& settings, const LidGuardShown& lidGuard)
{
    const bool lidOn = settings.lidGuardEnabled == true;
    const bool installing = lidGuard.phase.kind == LidGuardInstallPhase::Kind::installing;
    // An unset value is unequal to true, so a mode never chosen counts as standard, just as
    // value_or(false) has it in lidStatusLine.
    const bool hard = settings.overnightGuardEnabled == true;
    const auto awakeLead = settings.effectiveAwakeLeadHours();
    const auto overnightLead = settings.effectiveOvernightGuardLeadHours();
    const auto ringLimit = settings.effectiveRingLimitMinutes();
    // During an install the lid switch already shows on but can't be moved, while the rows around
    // it still follow the stored value. With an install running and the guard not yet stored as
    // on, lidSwitchOn is true, lidSwitchEnabled and lidOptionsShown are false, and noWayOutShown
    // is true.
    return NeverMissItRows{
        .wakeBeforeAlarms = settings.wakeMacFromSleep,
        .awakeLeadShown = settings.wakeMacFromSleep,
        .awakeLeadHours = awakeLead,
        .awakeLeadLabel = "Starting " + std::to_string(awakeLead) + " h before the alarm",
        .noWayOutShown = !lidOn,
        .lidSwitchOn = lidOn || installing,
        .lidSwitchEnabled = !installing,
        .lidOptionsShown = lidOn,
        .hardMode = hard,
        .modeCaption = std::string(hard ? hardCaption : standardCaption),
        .overnightLeadShown = lidOn && hard,
        .overnightLeadHours = overnightLead,
        .overnightLeadLabel = "Start " + std::to_string(overnightLead) + " h before the alarm",
        .statusLine = lidStatusLine(settings, lidGuard),
        .unmuteOnAlarm = settings.unmuteOnAlarm,
        .enforceVolumeFloor = settings.enforceVolumeFloor,
        .volumeFloorShown = settings.enforceVolumeFloor,
        .volumeFloorText = std::to_string(Formatting::wholePercent(settings.volumeFloor)) + "%",
        .keepAwakeWhileRinging = settings.keepAwakeWhileRinging,
        .ringLimitMinutes = ringLimit,
        .ringLimitCaptionShown = ringLimit >= 1,
    };
}

IdleGuardRows idleGuardRows(const Settings& settings, const std::vector<Alarm>& alarms, const IdleGuardState& state)
{
    IdleGuardRows rows;
    rows.config = settings.idleGuardConfig();
    const auto& config = rows.config;
    rows.on = config.isEnabled;
    rows.explainerShown = !rows.on;
    rows.blocksShown = rows.on;
    rows.hasAlarms = !alarms.empty();
    // The entry without an id comes first, so the alarm at index 0 is entry 1 and the menu has
    // something to show while no alarm is picked.
    rows.alarmEntries.push_back({std::nullopt, "Choose an alarm\u2026"});
    for (const auto& alarm : alarms)
        rows.alarmEntries.push_back({alarm.id, alarmTitle(alarm, settings.use24HourClock)});
    // idleGuardDuration takes seconds: a threshold of 45 minutes is passed as 2700.
    rows.thresholdLabel = "Ring after " + idleGuardDuration(config.thresholdMinutes * 60) + " without activity";
    // A threshold between the chips, such as 50, selects none of them; the label above still tells
    // it.
    for (const auto minutes : idleThresholdChipMinutes)
        rows.thresholdChips.push_back({minutes, idleGuardDuration(minutes * 60), minutes == config.thresholdMinutes});
    const WeekdaySet everyDay(allWeekdays.begin(), allWeekdays.end());
    // Sets are compared as a whole, so a choice such as Monday alone selects no chip.
    for (const auto& [title, days] : {std::pair<std::string, WeekdaySet>{"Weekdays", workWeekdays()},
                                      {"Weekends", weekendDays()},
                                      {"Every day", everyDay}})
        rows.daysChips.push_back({title, days, config.days == days});
    rows.ringLimitMinutes = config.effectiveRingLimitMinutes();
    // Both sides are in seconds: 59 leaves the dot as it is, 60 turns it on, and only while
    // watching.
    rows.statusDotAlert = state.kind == IdleGuardState::Kind::watching && state.idle >= stillnessAlertSeconds;
    return rows;
}

// A disabled 07:30 alarm labelled Gym gives "07:30 · Gym (off)"; an empty label drops the dot as
// well.
std::string alarmTitle(const Alarm& alarm, bool use24HourClock)
{
    std::string title = alarm.formattedTime(use24HourClock);
    if (!alarm.label.empty())
        title += " \u00b7 " + alarm.label;
    if (!alarm.isEnabled)
        title += " (off)";
    return title;
}

} // namespace quellora
