/*
 * These tests cover the editor's rules that need no controller: functions that change an Alarm
 * draft or turn its values into captions. Most of them guard pairs of fields that must agree, such
 * as the mission list with the single mission, or the two wake-up checks with each other. Several
 * tests run one draft through a chain of changes, so each step depends on the state left by the
 * one before.
 */
#include "core/editor/EditorRules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quellora::editor {
namespace {

using M = MissionType;

// Collects every chip that claims to be selected, not just the first, so two chips matching the
// same days would fail the tests.
std::vector<std::string_view> selectedChips(const Alarm& draft)
{
    std::vector<std::string_view> titles;
    for (const auto& chip : quickRepeats())
        if (isQuickRepeatSelected(draft, chip))
            titles.push_back(chip.title);
    return titles;
}

TEST(EditorRules, QuickRepeatChipsSelectOnlyOnExactSets)
{
    Alarm draft;
    // A fresh draft has no repeat days, and the empty set is what "Once" stands for.
    EXPECT_EQ(selectedChips(draft), std::vector<std::string_view>{"Once"});
    draft.repeatDays = workWeekdays();
    EXPECT_EQ(selectedChips(draft), std::vector<std::string_view>{"Weekdays"});
    draft.repeatDays.insert(Weekday::saturday);
    // Monday to Saturday contains all the weekdays but is not equal to them, so no chip lights up.
    EXPECT_TRUE(selectedChips(draft).empty());
    draft.repeatDays = quickRepeats()[2].days;
    EXPECT_EQ(draft.repeatDays.size(), 7u);
    EXPECT_EQ(selectedChips(draft), std::vector<std::string_view>{"Every day"});
    draft.repeatDays = weekendDays();
    EXPECT_EQ(selectedChips(draft), std::vector<std::string_view>{"Weekends"});
}

TEST(EditorRules, MissionListKeepsTheSingleMissionFieldInStep)
{
    Alarm draft;
    EXPECT_TRUE(draft.chosenMissions().empty());
    toggleMission(draft, M::math);
    toggleMission(draft, M::typing);
    // Missions keep the order in which they were switched on, and the single field follows the
    // first of them.
    EXPECT_EQ(draft.missions, (std::vector<M>{M::math, M::typing}));
    EXPECT_EQ(draft.mission, M::math);

    // The second argument is the index to move and the third the direction. The new first mission
    // must reach the single field too.
    moveMission(draft, 0, +1);
    EXPECT_EQ(draft.missions, (std::vector<M>{M::typing, M::math}));
    EXPECT_EQ(draft.mission, M::typing);
    const Alarm before = draft;
    // Index 1 is the last of two, so +1 would lead to 2, and the next call would lead to -1. Both
    // have to be refused without touching the list.
    moveMission(draft, 1, +1);
    moveMission(draft, 0, -1);
    EXPECT_EQ(draft, before) << "moves beyond either end change nothing";

    toggleMission(draft, M::typing);
    EXPECT_EQ(draft.missions, (std::vector<M>{M::math}));
    // Aim is not in the list: removing it is allowed and does nothing.
    removeMission(draft, M::aim);
    EXPECT_EQ(draft.missions, (std::vector<M>{M::math}));
    removeMission(draft, M::math);
    ASSERT_TRUE(draft.missions);
    // The list is present but empty, which differs from absent. Without a list the single field is
    // read instead, as the next test shows. That field goes back to tap.
    EXPECT_TRUE(draft.missions->empty());
    EXPECT_EQ(draft.mission, M::tap);
}

TEST(EditorRules, AnOldSingleMissionRecordShowsAsTheList)
{
    Alarm draft;
    // Only the single field is set, as in a record that has no list.
    draft.mission = M::aim;
    EXPECT_EQ(draft.chosenMissions(), std::vector<M>{M::aim});
    toggleMission(draft, M::math);
    // The toggle must start from the missions shown, not from an empty list, or adding Math would
    // lose Aim.
    EXPECT_EQ(draft.missions, (std::vector<M>{M::aim, M::math}));
}

TEST(EditorRules, DifficultyLabelsAndSliderRounding)
{
    // Values outside 1 to 5 take the label of the nearer end: 0 and -3 read as 1, and 9 reads as
    // 5.
    const std::vector<std::pair<std::int64_t, std::string_view>> labels = {
        {1, "Very easy"}, {2, "Easy"},      {3, "Medium"},     {4, "Hard"},
        {5, "Brutal"},    {0, "Very easy"}, {-3, "Very easy"}, {9, "Brutal"}};
    for (const auto& [value, label] : labels)
        EXPECT_EQ(difficultyLabel(value), label) << value;
    // The slider gives fractions, and a half goes up: 2.5 becomes 3 while 2.49 stays at 2.
    EXPECT_EQ(sliderDifficulty(2.5), 3);
    EXPECT_EQ(sliderDifficulty(2.49), 2);
    EXPECT_EQ(sliderDifficulty(4.6), 5);
}

TEST(EditorRules, WakeUpChecksExcludeEachOther)
{
    Alarm draft;
    setHardcoreCheck(draft, true);
    // Switching one check on switches the other off, so the two are not on together.
    setAwakeCheck(draft, true);
    EXPECT_EQ(draft.awakeCheck, true);
    EXPECT_EQ(draft.hardcoreCheck, false);
    setHardcoreCheck(draft, true);
    setHardcoreCheck(draft, false);
    EXPECT_EQ(draft.hardcoreCheck, false) << "stored as false, not absent";
    EXPECT_EQ(draft.awakeCheck, false);
    EXPECT_FALSE(awakeCheckOn(draft) || hardcoreCheckOn(draft));
}

TEST(EditorRules, PrayerSwitchKeepsAValidLengthAndForgetsItWhenOff)
{
    Alarm draft;
    setPrayer(draft, true);
    // Switching on without a stored length picks five minutes.
    EXPECT_EQ(draft.prayerMinutes, 5);
    draft.prayerMinutes = 15;
    // Switching on again while 15 is stored must not reset it to five.
    setPrayer(draft, true);
    EXPECT_EQ(draft.prayerMinutes, 15);
    setPrayer(draft, false);
    EXPECT_FALSE(draft.prayerMinutes);
    setPrayer(draft, true);
    EXPECT_EQ(draft.prayerMinutes, 5);
    // Zero minutes counts as off although a value is present, so switching on replaces it with
    // five.
    draft.prayerMinutes = 0;
    EXPECT_FALSE(prayerOn(draft));
    setPrayer(draft, true);
    EXPECT_EQ(draft.prayerMinutes, 5);
}

TEST(EditorRules, StepperTitles)
{
    Alarm draft;
    EXPECT_EQ(snoozeMinutesTitle(draft), "Snooze for 5 min");
    EXPECT_EQ(snoozeLimitTitle(draft), "Max 3 snoozes");
    EXPECT_EQ(gentleLeadTitle(draft), "Start 5 min before");
    // The lowest value of the range does not mean few snoozes: it stands for no limit and gets its
    // own text.
    draft.snoozeLimit = snoozeLimitRange.lowest;
    EXPECT_EQ(snoozeLimitTitle(draft), "Unlimited snoozes");
    draft.snoozeLimit = 1;
    EXPECT_EQ(snoozeLimitTitle(draft), "Max 1 snoozes");
}

TEST(EditorRules, SoundCaptions)
{
    Alarm draft;
    EXPECT_EQ(volumePercent(draft.volume), 85);
    // Percentages are cut and not rounded, so 100 is kept for full volume: 0.999 gives 99.
    EXPECT_EQ(volumePercent(0.999), 99);
    // 0.29 times 100 comes out just below 29, so a bare cut would show 28. The rule has to allow
    // for that small error, yet not so much that 0.999 becomes 100.
    EXPECT_EQ(volumePercent(0.29), 29) << "0.29 is 28.999... in binary";
    EXPECT_EQ(volumePercent(0.57), 57);
    EXPECT_EQ(volumePercent(7.0), 100);
    EXPECT_EQ(volumePercent(-1.0), 0);
    // NaN passes through ordinary comparisons and has no defined conversion to an integer, so it
    // needs its own answer: 0.
    EXPECT_EQ(volumePercent(std::nan("")), 0);
    EXPECT_EQ(customChipTitle(draft), "Custom file\u2026");
    draft.sound.kind = AlarmSound::Kind::custom;
    EXPECT_EQ(customChipTitle(draft), "Custom");
    // The kind is custom but no file is set, so the notice asks for the sound again and names the
    // tone that plays meanwhile.
    EXPECT_EQ(customSoundNotice(draft.sound), "Select this sound again once. Radar will play safely until then.");
    draft.sound = importedSound("a.mp3", "Morning Song");
    EXPECT_EQ(customChipTitle(draft), "Morning Song");
    EXPECT_EQ(customSoundNotice(draft.sound), "Saved inside Quellora, so you can delete the original file.");
}

} // namespace
} // namespace quellora::editor
