#pragma once

#include "core/engine/RingingSession.h"

#include <optional>

namespace quellora {

// Everything the wake-up screen can ask of the engine. The screen only reads
// its session; each of its reports names the session it shows, and the engine
// acts only while that session is still the one on screen, so a late report
// from a screen that is going away changes nothing. What a report means
// depends on where the flow stands: a snooze during the celebration, or a
// "Start day" during the ring, is not an answer and is dropped.
class RingingActions {
public:
    using VideoState = RingingSession::VideoState;

    virtual ~RingingActions() = default;

    // A mission reported success for `step` (absent: the mission on screen);
    // the last step solves the ring.
    virtual void missionStepSolved(const RingingSession& session, MissionOutcome outcome, std::optional<int> step) = 0;
    // The ring is solved at once, whatever missions are left.
    virtual void solved(const RingingSession& session, MissionOutcome outcome) = 0;
    virtual void snooze(const RingingSession& session) = 0;
    // Leaves a windowed screen: the editor's preview or an early wake.
    virtual void exit(const RingingSession& session) = 0;
    // Leaves the sunrise for the ring and its missions.
    virtual void startMission(const RingingSession& session) = 0;
    virtual void startDay(const RingingSession& session) = 0;
    virtual void awakeConfirmed(const RingingSession& session) = 0;
    virtual void amen(const RingingSession& session) = 0;
    // The companion's evolution has played to its end.
    virtual void evolutionFinished(const RingingSession& session) = 0;
    virtual void videoStateChanged(const RingingSession& session, VideoState state) = 0;
    // The video cannot play: the ring goes on without it.
    virtual void videoFailed(const RingingSession& session) = 0;
    // Leaves the video for the missions.
    virtual void leaveVideoStage(const RingingSession& session) = 0;
};

} // namespace quellora
