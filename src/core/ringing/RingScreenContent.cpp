/*
 * Decides what a display draws during a ringing session; the results depend on the arguments
 * alone. Two adapters, ringContentInputs and phaseLabelInputs, copy the needed fields out of a
 * RingingSession into plain structs, and ringContent and phaseLabel choose from those, so a case
 * can be tried without a session. The interactive flag comes from the caller because it belongs to
 * the display, not to the session.
 */
#include "core/ringing/RingScreenContent.h"

namespace quellora::ringing {

using Phase = RingingSession::Phase;

RingContent ringContent(const RingContentInputs& in)
{
    // Has to run before the switch, which would otherwise pick a celebration screen for the same
    // phase. isInteractive plays no part here, so the other displays show the evolution too. Once
    // evolutionFinished is set, the unchanged phase falls through to the switch.
    if (in.phase == Phase::celebration && in.didEvolve && !in.evolutionFinished && in.hasEvolutionStart)
        return RingContent::evolution;
    switch (in.phase) {
    case Phase::prayer:
        return RingContent::prayer;
    case Phase::celebration:
        return in.isInteractive ? RingContent::celebration : RingContent::celebrationAmbient;
    case Phase::awakeCheck:
        return in.isInteractive ? RingContent::awakeCheck : RingContent::celebrationAmbient;
    case Phase::gentle:
    case Phase::ringing:
    case Phase::hardcoreCheck:
        break;
    }
    return RingContent::mainColumn;
}

RingContentInputs ringContentInputs(const RingingSession& session, bool isInteractive)
{
    return RingContentInputs{.phase = session.phase(),
                             .didEvolve = session.didEvolve(),
                             .evolutionFinished = session.evolutionFinished(),
                             .hasEvolutionStart = session.evolutionStart().has_value(),
                             .isInteractive = isInteractive};
}

MissionAreaContent missionAreaContent(Phase phase, bool isInteractive)
{
    if (phase == Phase::ringing)
        return isInteractive ? MissionAreaContent::mission : MissionAreaContent::ambient;
    return MissionAreaContent::gentle;
}

bool showsVideo(Phase phase, bool isInteractive, bool hasVideoID, bool videoOnStage)
{
    return isInteractive && phase == Phase::ringing && hasVideoID && videoOnStage;
}

bool showsPreviewBar(Phase phase, bool isInteractive, bool isPreview)
{
    return isInteractive && isPreview && phase != Phase::celebration;
}

DawnLook dawnLook(bool sunriseEnabled, Phase phase, double sunriseProgress)
{
    if (!sunriseEnabled)
        return {0.12, 0.0};
    // Progress is passed on unclamped: 0.4 gives {0.4, 1.0} while ringing and {1.0, 1.0} in the
    // celebration.
    return {phase == Phase::celebration ? 1.0 : sunriseProgress, 1.0};
}

PhaseMarker phaseMarker(Phase phase, bool quiet)
{
    if (quiet)
        return PhaseMarker::speakerSlash;
    return phase == Phase::gentle ? PhaseMarker::gentleDot : PhaseMarker::ringingDot;
}

std::string phaseLabel(const PhaseLabelInputs& in)
{
    // The gentle phase wins over a quiet hold here, while phaseMarker tests quiet first.
    if (in.phase == Phase::gentle)
        return "Gentle wake · " + std::to_string(in.gentleWakeLeadMinutes) + " min before";
    if (in.quiet)
        return "Quiet while you solve";
    if (in.trigger == RingingSession::Trigger::idleGuard)
        return "Idle guard · nothing touched for " + std::to_string(in.idleMinutes) + " min";
    return "Alarm ringing";
}

PhaseLabelInputs phaseLabelInputs(const RingingSession& session)
{
    // A hold counts as quiet while quietUntil has a value; the time in it is not compared with the
    // clock here.
    return PhaseLabelInputs{.phase = session.phase(),
                            .quiet = session.quietUntil().has_value(),
                            .trigger = session.trigger(),
                            .gentleWakeLeadMinutes = session.alarm().gentleWakeLeadMinutes,
                            .idleMinutes = session.idleMinutes()};
}

} // namespace quellora::ringing
