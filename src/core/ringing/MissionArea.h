#pragma once

#include "core/engine/RingingSession.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quellora::ringing {

// The mission on screen: an index past the end shows the last mission.
// `missions` is never empty in a session; an empty list reads as tap.
MissionType currentMission(const std::vector<MissionType>& missions, int missionIndex);

// "MISSION 2 OF 3" for a ring of two or more missions; absent for one.
std::optional<std::string> missionHeader(int missionIndex, std::size_t missionCount);

// The identity of a mission view: a new step or a new round ("1-0", "1-1")
// means a fresh view whose puzzle starts over.
std::string missionIdentity(int missionIndex, int missionRound);

// The start button under the gentle panel and under the video stage.
enum class StartButtonAction {
    solveTap,     // no puzzle: the ring ends at once
    useCallback,  // the button's own callback (start the mission, leave the video stage)
};

std::string startButtonLabel(MissionType current, RingingSession::Trigger trigger);
StartButtonAction startButtonAction(MissionType current);

// The companion's mood in the gentle and ambient panels.
enum class CompanionMood { waking, unimpressed, happy };
CompanionMood panelCompanionMood(int snoozeCount);

// The snooze pill below the main column.
struct SnoozePillInputs {
    bool isInteractive = true;
    RingingSession::Phase phase = RingingSession::Phase::ringing;
    bool snoozeEnabled = true;
    std::int64_t snoozeLimit = 0; // 0: no limit
    std::int64_t snoozeCount = 0;
    std::int64_t snoozeMinutes = 5;
};

SnoozePillInputs snoozePillInputs(const RingingSession& session, bool isInteractive);
bool showsSnoozePill(const SnoozePillInputs& inputs);

struct SnoozePillText {
    std::string main;                // "Snooze · 5 min"
    std::optional<std::string> left; // "· 1 left", only with a limit
    bool operator==(const SnoozePillText&) const = default;
};

SnoozePillText snoozePillText(const SnoozePillInputs& inputs);

} // namespace quellora::ringing
