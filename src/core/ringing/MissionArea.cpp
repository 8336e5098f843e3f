/*
 * Derives the texts and choices around a mission from the session's missions, counters and alarm
 * settings. currentMission turns an index into a type, and startButtonLabel and startButtonAction
 * both branch on whether that type is tap, so label and action must be given the same one. For the
 * snooze pill, snoozePillInputs gathers the session's values into a plain struct, from which
 * showsSnoozePill and snoozePillText work without the session.
 */
#include "core/ringing/MissionArea.h"

#include "core/util/Saturating.h"

#include <algorithm>

namespace quellora::ringing {

MissionType currentMission(const std::vector<MissionType>& missions, int missionIndex)
{
    if (missions.empty())
        return MissionType::tap;
    // Relies on the empty check above: with no missions this would be −1, and clamp needs its
    // lower bound not to exceed the upper. A negative index gives the first mission.
    const auto last = static_cast<long long>(missions.size()) - 1;
    const auto index = std::clamp(static_cast<long long>(missionIndex), 0LL, last);
    return missions[static_cast<std::size_t>(index)];
}

std::optional<std::string> missionHeader(int missionIndex, std::size_t missionCount)
{
    if (missionCount < 2)
        return std::nullopt;
    // Widened before adding 1, so the largest int does not overflow.
    return "MISSION " + std::to_string(static_cast<long long>(missionIndex) + 1) + " OF " +
           std::to_string(missionCount);
}

std::string missionIdentity(int missionIndex, int missionRound)
{
    // The dash keeps pairs apart: without it, step 1 round 11 and step 11 round 1 would both read
    // "111".
    return std::to_string(missionIndex) + "-" + std::to_string(missionRound);
}

std::string startButtonLabel(MissionType current, RingingSession::Trigger trigger)
{
    if (current != MissionType::tap)
        return "Start mission";
    return trigger == RingingSession::Trigger::idleGuard ? "Back to work" : "I'm Awake";
}

StartButtonAction startButtonAction(MissionType current)
{
    return current == MissionType::tap ? StartButtonAction::solveTap : StartButtonAction::useCallback;
}

CompanionMood panelCompanionMood(int snoozeCount)
{
    return snoozeCount >= 1 ? CompanionMood::unimpressed : CompanionMood::waking;
}

SnoozePillInputs snoozePillInputs(const RingingSession& session, bool isInteractive)
{
    const Alarm& alarm = session.alarm();
    return SnoozePillInputs{.isInteractive = isInteractive,
                            .phase = session.phase(),
                            .snoozeEnabled = alarm.snoozeEnabled,
                            .snoozeLimit = alarm.snoozeLimit,
                            .snoozeCount = session.snoozeCount(),
                            .snoozeMinutes = alarm.snoozeMinutes};
}

bool showsSnoozePill(const SnoozePillInputs& in)
{
    // A limit of 3 shows the pill for counts 0 to 2 and hides it at 3. A negative limit hides it
    // for every count from 0 up.
    return in.isInteractive && in.phase == RingingSession::Phase::ringing && in.snoozeEnabled &&
           (in.snoozeLimit == 0 || in.snoozeCount < in.snoozeLimit);
}

SnoozePillText snoozePillText(const SnoozePillInputs& in)
{
    SnoozePillText text{"Snooze · " + std::to_string(in.snoozeMinutes) + " min", std::nullopt};
    // A limit of 3 with one snooze used gives "· 2 left"; a count beyond the limit reads as 0.
    if (in.snoozeLimit >= 1) {
        // The limit comes from the state file and may hold any 64-bit value.
        const std::int64_t left = std::max(saturatingSub(in.snoozeLimit, in.snoozeCount), std::int64_t{0});
        text.left = "· " + std::to_string(left) + " left";
    }
    return text;
}

} // namespace quellora::ringing
