#pragma once

#include "core/model/Alarm.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quellora::editor {

// The rules by which the editor's cards change a draft alarm, and the texts
// they show for it. Every card redraws from the draft, so these are the whole
// of what a card decides.

// ---- Repeat

struct QuickRepeat {
    std::string_view title;
    WeekdaySet days;
};
// "Weekdays", "Weekends", "Every day", "Once", in display order.
const std::array<QuickRepeat, 4>& quickRepeats();
// A chip is selected only when the days equal its set exactly.
bool isQuickRepeatSelected(const Alarm& draft, const QuickRepeat& chip);

// ---- Sound

enum class SoundMode { tone, custom, video };
SoundMode soundMode(const Alarm& draft, bool videoRowOpen);
// A built-in tone, with no trace of an imported file.
AlarmSound toneSound(SynthTone tone);
// The imported copy named `storedName`, shown as `displayName`.
AlarmSound importedSound(const std::string& storedName, const std::string& displayName);
// The custom chip's title: the imported sound's name, "Custom", or "Custom file…".
std::string customChipTitle(const Alarm& draft);
// The whole percentage, truncated toward zero after a hair, so a stored 0.29
// shows 29 as chosen; a stored value outside 0-1 is shown clamped.
std::int64_t volumePercent(double volume);
// The notice under a custom sound.
std::string_view customSoundNotice(const AlarmSound& sound);
// The volume handed to the previewer.
float previewVolume(double volume);

// ---- Missions

std::string_view missionTitle(MissionType mission);
std::string_view missionSymbol(MissionType mission);
std::string_view difficultyLabel(MissionDifficulty difficulty);
// The one place that writes `missions` and `mission`.
void setMissions(Alarm& draft, std::vector<MissionType> missions);
void toggleMission(Alarm& draft, MissionType mission);
// Swaps entry `index` with its neighbour `offset` (-1 or +1) away; a move
// beyond either end changes nothing.
void moveMission(Alarm& draft, int index, int offset);
void removeMission(Alarm& draft, MissionType mission);
// The slider's value written as the nearest whole number, halves away from zero.
MissionDifficulty sliderDifficulty(double value);

// ---- Wake style and snooze

bool awakeCheckOn(const Alarm& draft);
bool hardcoreCheckOn(const Alarm& draft);
// Switching one check on switches the other off.
void setAwakeCheck(Alarm& draft, bool on);
void setHardcoreCheck(Alarm& draft, bool on);
bool prayerOn(const Alarm& draft);
// On keeps a length already set above 0, else 5; off removes the length.
void setPrayer(Alarm& draft, bool on);

inline constexpr ValueRange snoozeLimitRange{0, 10};
std::string gentleLeadTitle(const Alarm& draft);
std::string snoozeMinutesTitle(const Alarm& draft);
std::string snoozeLimitTitle(const Alarm& draft);

} // namespace quellora::editor
