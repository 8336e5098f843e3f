/*
 * Turns each choice on an editor card into a change of the draft alarm, and the draft back into
 * the texts and selected states the cards show. The functions keep no state of their own, so a
 * card that redraws after a change sees its whole effect. Mission changes work on a copy of the
 * chosen list and end in setMissions(), which keeps the single `mission` in step with the list.
 * The two wake checks likewise go through setters that keep them from both being on.
 */
#include "core/editor/EditorRules.h"

#include "core/design/Formatting.h"

#include <algorithm>
#include <cmath>

namespace quellora::editor {

const std::array<QuickRepeat, 4>& quickRepeats()
{
    // Built once on first use. "Once" is the empty set, so it is selected for a draft without
    // repeat days.
    static const std::array<QuickRepeat, 4> chips = {
        QuickRepeat{"Weekdays", workWeekdays()},
        QuickRepeat{"Weekends", weekendDays()},
        QuickRepeat{"Every day", WeekdaySet(allWeekdays.begin(), allWeekdays.end())},
        QuickRepeat{"Once", {}},
    };
    return chips;
}

bool isQuickRepeatSelected(const Alarm& draft, const QuickRepeat& chip) { return draft.repeatDays == chip.days; }

SoundMode soundMode(const Alarm& draft, bool videoRowOpen)
{
    // Video comes first: an open row counts even before a video is chosen, and a draft with a
    // video keeps its custom or built-in sound underneath.
    if (draft.youtubeVideoID || videoRowOpen)
        return SoundMode::video;
    return draft.sound.kind == AlarmSound::Kind::custom ? SoundMode::custom : SoundMode::tone;
}

AlarmSound toneSound(SynthTone tone)
{
    // Starting from a fresh value, not the draft's present sound, is what drops an earlier
    // import's name and filename.
    AlarmSound sound;
    sound.kind = AlarmSound::Kind::synth;
    sound.tone = tone;
    return sound;
}

AlarmSound importedSound(const std::string& storedName, const std::string& displayName)
{
    AlarmSound sound;
    sound.kind = AlarmSound::Kind::custom;
    sound.tone = SynthTone::radar;
    sound.customDisplayName = displayName;
    sound.managedFilename = storedName;
    return sound;
}

std::string customChipTitle(const Alarm& draft)
{
    if (draft.sound.kind != AlarmSound::Kind::custom)
        return "Custom file\u2026";
    return draft.sound.customDisplayName.value_or("Custom");
}

std::int64_t volumePercent(double volume) { return Formatting::wholePercent(volume); }

std::string_view customSoundNotice(const AlarmSound& sound)
{
    // A custom sound without a managed filename has no stored copy to name, so the user is asked
    // to pick it again.
    if (!sound.managedFilename)
        return "Select this sound again once. Radar will play safely until then.";
    return "Saved inside Quellora, so you can delete the original file.";
}

float previewVolume(double volume) { return static_cast<float>(volume); }

std::string_view missionTitle(MissionType mission)
{
    switch (mission) {
    case MissionType::tap: return "Tap to Stop";
    case MissionType::math: return "Math";
    case MissionType::typing: return "Typing";
    case MissionType::missingSymbol: return "Missing Symbol";
    case MissionType::colorTiles: return "Color Tiles";
    case MissionType::aim: return "Aim Trainer";
    case MissionType::clicks: return "Click Quest";
    }
    // The switch has no default, so a compiler can warn when a new mission lacks a title; this
    // line only serves values outside the enum.
    return "";
}

std::string_view missionSymbol(MissionType mission)
{
    switch (mission) {
    case MissionType::tap: return "hand.tap";
    case MissionType::math: return "plusminus";
    case MissionType::typing: return "keyboard";
    case MissionType::missingSymbol: return "questionmark.square.dashed";
    case MissionType::colorTiles: return "square.grid.3x3.fill";
    case MissionType::aim: return "scope";
    case MissionType::clicks: return "cursorarrow.click.2";
    }
    return "";
}

std::string_view difficultyLabel(MissionDifficulty difficulty)
{
    return difficulty.name();
}

void setMissions(Alarm& draft, std::vector<MissionType> missions)
{
    // `mission` mirrors the first entry, or is tap for an empty list. It must be read before the
    // next line moves the vector away.
    draft.mission = missions.empty() ? MissionType::tap : missions.front();
    draft.missions = std::move(missions);
}

void toggleMission(Alarm& draft, MissionType mission)
{
    auto chosen = draft.chosenMissions();
    const auto found = std::find(chosen.begin(), chosen.end(), mission);
    if (found != chosen.end())
        chosen.erase(found);
    else
        chosen.push_back(mission);
    setMissions(draft, std::move(chosen));
}

void moveMission(Alarm& draft, int index, int offset)
{
    auto chosen = draft.chosenMissions();
    const int count = static_cast<int>(chosen.size());
    const int other = index + offset;
    // Both ends are checked before the casts to an unsigned index: moving entry 0 by -1 gives -1,
    // which would otherwise become a huge index.
    if (index < 0 || index >= count || other < 0 || other >= count)
        return;
    std::swap(chosen[static_cast<std::size_t>(index)], chosen[static_cast<std::size_t>(other)]);
    setMissions(draft, std::move(chosen));
}

void removeMission(Alarm& draft, MissionType mission)
{
    auto chosen = draft.chosenMissions();
    const auto found = std::find(chosen.begin(), chosen.end(), mission);
    // Unlike toggleMission(), an absent mission is never added, and the draft is not written at
    // all.
    if (found == chosen.end())
        return;
    chosen.erase(found);
    setMissions(draft, std::move(chosen));
}

MissionDifficulty sliderDifficulty(double value)
{
    return static_cast<std::int64_t>(std::lround(value));
}

bool awakeCheckOn(const Alarm& draft) { return draft.awakeCheck.value_or(false); }
bool hardcoreCheckOn(const Alarm& draft) { return draft.hardcoreCheck.value_or(false); }

void setAwakeCheck(Alarm& draft, bool on)
{
    // Switching off stores false and leaves the other check as it was, so both may be off but
    // these setters never leave both on.
    draft.awakeCheck = on;
    if (on)
        draft.hardcoreCheck = false;
}

void setHardcoreCheck(Alarm& draft, bool on)
{
    draft.hardcoreCheck = on;
    if (on)
        draft.awakeCheck = false;
}

// A stored length of 0 counts as off, just like no length, so setPrayer() replaces it when
// switching on.
bool prayerOn(const Alarm& draft) { return draft.prayerMinutes && *draft.prayerMinutes > 0; }

void setPrayer(Alarm& draft, bool on)
{
    if (!on)
        draft.prayerMinutes.reset();
    else if (!prayerOn(draft))
        draft.prayerMinutes = Alarm::prayerChoices.front();
}

std::string gentleLeadTitle(const Alarm& draft)
{
    return "Start " + std::to_string(draft.gentleWakeLeadMinutes) + " min before";
}

std::string snoozeMinutesTitle(const Alarm& draft) { return "Snooze for " + std::to_string(draft.snoozeMinutes) + " min"; }

std::string snoozeLimitTitle(const Alarm& draft)
{
    // Zero is the stored form of "no limit", not a ban on snoozing.
    if (draft.snoozeLimit == 0)
        return "Unlimited snoozes";
    return "Max " + std::to_string(draft.snoozeLimit) + " snoozes";
}

} // namespace quellora::editor
