/*
 * Checks how stored settings become the rows of the settings window. Each row function reads a
 * Settings value, together with the live guard state or the alarms where it needs them, and
 * returns a snapshot, so the tests call it again after each edit. Values that were never stored
 * must show up as their defaults, and a row that is hidden or disabled must not lose what is
 * stored behind it. The remaining tests cover the texts beside the rows: percentages, alarm titles
 * and durations.
 */
#include "core/settings/SettingsRows.h"

#include "core/design/Formatting.h"
#include "support/Alarms.h"

#include <gtest/gtest.h>

#include <limits>

namespace quellora::testing {
namespace {

// Switching sounds off only disables the companion voice switch. It becomes usable again as soon
// as sounds are back on, with no write to the voice setting itself.
TEST(SettingsRows, CompanionVoiceIsUsableUnlessSoundsAreStoredOff)
{
    Settings settings;
    auto rows = generalRows(settings);
    EXPECT_TRUE(rows.soundEffects);
    EXPECT_TRUE(rows.companionVoice);
    EXPECT_TRUE(rows.companionVoiceEnabled);
    EXPECT_TRUE(rows.showNextAlarmInMenuBar);

    settings.soundEffects = false;
    rows = generalRows(settings);
    EXPECT_FALSE(rows.soundEffects);
    EXPECT_FALSE(rows.companionVoiceEnabled);
    settings.soundEffects = true;
    EXPECT_TRUE(generalRows(settings).companionVoiceEnabled);
}

// The lid guard's states: settings and install phase in, what the rows show out.
TEST(SettingsRows, LidGuardStateTable)
{
    using Kind = LidGuardInstallPhase::Kind;
    struct Case {
        const char* name;
        std::optional<bool> lidGuard;
        std::optional<bool> overnight;
        LidGuardInstallPhase phase;
        bool overnightProtecting;
        bool explainer, switchOn, switchEnabled, options, hard, lead;
        std::optional<std::string> status;
        bool statusFailed;
    };
    // The booleans follow the field order of Case: the protecting flag first, then the six
    // expected row flags. While installing, the switch already shows on but is locked, although
    // nothing is stored yet; a failed install puts it back to off and unlocks it. Hard mode stays
    // visible in hardMode when the guard is off, but the options need the guard on and the
    // overnight lead needs both.
    const Case cases[] = {
        {"off", std::nullopt, std::nullopt, LidGuardInstallPhase::of(Kind::notInstalled), false, true, false, true,
         false, false, false, std::nullopt, false},
        {"off, installed", false, std::nullopt, LidGuardInstallPhase::of(Kind::ready), false, true, false, true, false,
         false, false, std::nullopt, false},
        {"installing", std::nullopt, std::nullopt, LidGuardInstallPhase::of(Kind::installing), false, true, true, false,
         false, false, false, std::nullopt, false},
        {"install failed", std::nullopt, std::nullopt, LidGuardInstallPhase::failed("Nope."), false, true, false, true,
         false, false, false, "plain", true},
        {"on, Standard", true, std::nullopt, LidGuardInstallPhase::of(Kind::ready), false, false, true, true, true,
         false, false, std::nullopt, false},
        {"on, Standard, protecting", true, false, LidGuardInstallPhase::of(Kind::ready), true, false, true, true, true,
         false, false, "plain", false},
        {"on, Hard", true, true, LidGuardInstallPhase::of(Kind::ready), false, false, true, true, true, true, true,
         std::nullopt, false},
        {"on, Hard, protecting", true, true, LidGuardInstallPhase::of(Kind::ready), true, false, true, true, true, true,
         true, "overnight", false},
        {"Hard stored, guard off", false, true, LidGuardInstallPhase::of(Kind::ready), false, true, false, true, false,
         true, false, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        settings.lidGuardEnabled = c.lidGuard;
        settings.overnightGuardEnabled = c.overnight;
        // The two texts differ so that the test can tell which one was picked: protecting in Hard
        // mode shows the overnight text, protecting in Standard and a failed install the plain
        // one.
        const LidGuardShown shown{c.phase, c.overnightProtecting, "plain", "overnight"};
        const auto rows = neverMissItRows(settings, shown);
        EXPECT_EQ(rows.noWayOutShown, c.explainer);
        EXPECT_EQ(rows.lidSwitchOn, c.switchOn);
        EXPECT_EQ(rows.lidSwitchEnabled, c.switchEnabled);
        EXPECT_EQ(rows.lidOptionsShown, c.options);
        EXPECT_EQ(rows.hardMode, c.hard);
        EXPECT_EQ(rows.overnightLeadShown, c.lead);
        // Comes before the dereference below. A mismatch ends the whole table, not just this row,
        // and the trace tells which row it was.
        ASSERT_EQ(rows.statusLine.has_value(), c.status.has_value());
        if (c.status) {
            EXPECT_EQ(rows.statusLine->text, *c.status);
            EXPECT_EQ(rows.statusLine->failed, c.statusFailed);
        }
    }
}

TEST(SettingsRows, NeverMissItTextsAndDependentRows)
{
    Settings settings;
    // With nothing stored and no live state, these are the defaults: a lead of 12 hours for both
    // guards, a volume floor of 60% and a ring limit of 15 minutes.
    auto rows = neverMissItRows(settings, {});
    EXPECT_TRUE(rows.awakeLeadShown);
    EXPECT_EQ(rows.awakeLeadLabel, "Starting 12 h before the alarm");
    EXPECT_EQ(rows.overnightLeadLabel, "Start 12 h before the alarm");
    EXPECT_EQ(rows.modeCaption, "Once it rings, closing the lid won't stop it. Leave it open at night.");
    EXPECT_TRUE(rows.volumeFloorShown);
    EXPECT_EQ(rows.volumeFloorText, "60%");
    EXPECT_EQ(rows.ringLimitMinutes, 15);
    EXPECT_TRUE(rows.ringLimitCaptionShown);

    settings.wakeMacFromSleep = false;
    settings.awakeLeadHours = 3;
    settings.enforceVolumeFloor = false;
    // Zero is a stored choice and must not fall back to the default of 15. It also takes the
    // caption away.
    settings.ringLimitMinutes = 0;
    settings.lidGuardEnabled = true;
    settings.overnightGuardEnabled = true;
    settings.overnightGuardLeadHours = 7;
    rows = neverMissItRows(settings, {});
    EXPECT_FALSE(rows.awakeLeadShown);
    EXPECT_EQ(rows.awakeLeadHours, 3) << "hidden, still stored";
    EXPECT_FALSE(rows.volumeFloorShown);
    EXPECT_EQ(rows.ringLimitMinutes, 0);
    EXPECT_FALSE(rows.ringLimitCaptionShown);
    EXPECT_EQ(rows.modeCaption, "Close the lid for the night, it still rings. Keep it plugged in.");
    EXPECT_EQ(rows.overnightLeadLabel, "Start 7 h before the alarm");
}

TEST(SettingsRows, PercentagesTruncateWithoutLosingTypedTenths)
{
    // The fraction is cut, not rounded, so 0.999 gives 99. Yet 0.29 × 100 comes out just below 29
    // in binary floating point, and a bare cut would show 28 for a typed 29; the same happens with
    // 0.57. Finite values outside 0 to 1 are clamped, whereas infinity gives 0 like NaN, not 100.
    const std::pair<double, std::int64_t> cases[] = {{0.6, 60},
                                                     {0.999, 99},
                                                     {0.1, 10},
                                                     {0.29, 29},
                                                     {0.57, 57},
                                                     {1.0, 100},
                                                     {0.0, 0},
                                                     {1.7, 100},
                                                     {-0.3, 0},
                                                     {std::numeric_limits<double>::quiet_NaN(), 0},
                                                     {std::numeric_limits<double>::infinity(), 0}};
    for (const auto& [fraction, percent] : cases)
        EXPECT_EQ(Formatting::wholePercent(fraction), percent) << fraction;
}

TEST(SettingsRows, AlarmTitleNamesTimeLabelAndWhetherItIsOff)
{
    auto gym = alarmAt(7, 30);
    gym.label = "Gym";
    EXPECT_EQ(alarmTitle(gym, true), "07:30 \u00b7 Gym");
    EXPECT_EQ(alarmTitle(gym, false), "7:30 AM \u00b7 Gym");
    auto early = alarmAt(6, 45);
    early.isEnabled = false;
    // Without a label the separating dot goes away too, and the off mark follows the time
    // directly.
    EXPECT_EQ(alarmTitle(early, false), "6:45 AM (off)");
    gym.isEnabled = false;
    EXPECT_EQ(alarmTitle(gym, true), "07:30 \u00b7 Gym (off)");
}

TEST(SettingsRows, IdleGuardDefaultsChipsAndPicker)
{
    Settings settings;
    // No idle guard configuration is stored here, yet the rows carry a complete one with a
    // threshold of 30 minutes.
    auto rows = idleGuardRows(settings, {}, IdleGuardState::of(IdleGuardState::Kind::off));
    EXPECT_FALSE(rows.on);
    EXPECT_TRUE(rows.explainerShown);
    EXPECT_FALSE(rows.blocksShown);
    EXPECT_FALSE(rows.hasAlarms);
    EXPECT_EQ(rows.config.thresholdMinutes, 30);
    EXPECT_EQ(rows.ringLimitMinutes, 5);
    EXPECT_EQ(rows.thresholdLabel, "Ring after 30 min without activity");
    // The star marks a selected chip, so one comparison covers the order, the titles and the
    // selection.
    std::vector<std::string> chipTitles;
    for (const auto& chip : rows.thresholdChips)
        chipTitles.push_back(chip.title + (chip.selected ? "*" : ""));
    EXPECT_EQ(chipTitles, (std::vector<std::string>{"15 min", "30 min*", "45 min", "1h", "1h 30m", "2h"}));

    IdleGuardConfig config;
    config.isEnabled = true;
    // 50 minutes is a valid threshold that matches no chip, so none may be selected and only the
    // label tells the value.
    config.thresholdMinutes = 50;
    config.days = weekendDays();
    settings.idleGuard = config;
    settings.use24HourClock = true;
    const std::vector<Alarm> alarms{alarmAt(6, 30), alarmAt(7, 45)};
    // The live state is still off, so the blocks can only appear because of the stored isEnabled.
    rows = idleGuardRows(settings, alarms, IdleGuardState::of(IdleGuardState::Kind::off));
    EXPECT_TRUE(rows.blocksShown);
    EXPECT_FALSE(rows.explainerShown);
    EXPECT_EQ(rows.thresholdLabel, "Ring after 50 min without activity");
    for (const auto& chip : rows.thresholdChips)
        EXPECT_FALSE(chip.selected) << chip.title;
    // The first entry is the prompt and has no id, which moves each alarm up by one: alarms[1] is
    // entry 2.
    ASSERT_EQ(rows.alarmEntries.size(), 3u);
    EXPECT_EQ(rows.alarmEntries[0].title, "Choose an alarm\u2026");
    EXPECT_FALSE(rows.alarmEntries[0].id);
    EXPECT_EQ(rows.alarmEntries[2].title, "07:45");
    EXPECT_EQ(rows.alarmEntries[2].id, alarms[1].id);

    // From an hour on the label splits the minutes, 65 becoming 1h 5m, and 240 leaves out the zero
    // minutes.
    settings.idleGuard->thresholdMinutes = 65;
    EXPECT_EQ(idleGuardRows(settings, alarms, {}).thresholdLabel, "Ring after 1h 5m without activity");
    settings.idleGuard->thresholdMinutes = 240;
    EXPECT_EQ(idleGuardRows(settings, alarms, {}).thresholdLabel, "Ring after 4h without activity");
}

TEST(SettingsRows, QuickDaysSelectOnlyOnAnExactMatch)
{
    const WeekdaySet everyDay(allWeekdays.begin(), allWeekdays.end());
    // The chips stand in the order work days, weekend, every day. A set must equal the chip's
    // days: Monday to Thursday lies within the work days but selects nothing, and all seven days
    // select the last chip without the two they contain.
    const std::pair<WeekdaySet, std::vector<bool>> cases[] = {
        {weekendDays(), {false, true, false}},
        {everyDay, {false, false, true}},
        {workWeekdays(), {true, false, false}},
        {{Weekday::monday, Weekday::tuesday, Weekday::wednesday, Weekday::thursday}, {false, false, false}},
        {{}, {false, false, false}},
    };
    for (const auto& [days, selected] : cases) {
        Settings settings;
        IdleGuardConfig config;
        config.days = days;
        settings.idleGuard = config;
        const auto rows = idleGuardRows(settings, {}, {});
        ASSERT_EQ(rows.daysChips.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(rows.daysChips[i].selected, selected[i]) << rows.daysChips[i].title << " " << days.size();
    }
}

TEST(SettingsRows, TheStatusDotTurnsOrangeFromAMinuteOfStillness)
{
    // The limit of 60 is included. The number matters only while watching: a cooldown of 120 is
    // above it and still leaves the dot calm.
    const std::pair<IdleGuardState, bool> cases[] = {
        {IdleGuardState::watching(60, 100), true},
        {IdleGuardState::watching(59, 100), false},
        {IdleGuardState::cooldown(120), false},
        {IdleGuardState::of(IdleGuardState::Kind::outsideWindow), false},
    };
    for (const auto& [state, alert] : cases)
        EXPECT_EQ(idleGuardRows(Settings{}, {}, state).statusDotAlert, alert);
}

} // namespace
} // namespace quellora::testing
