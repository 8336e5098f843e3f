#pragma once

#include "core/engine/RingingActions.h"

#include <functional>
#include <memory>
#include <optional>

namespace quellora::testing {

// The engine's side of a wake-up screen, for tests of the screen alone: it
// counts every report and, for the session it serves, makes the change the
// engine makes on it (the next mission, the video's state and stage, the
// evolution's end), so the screen shows what follows its report. Reports of
// another session count but change nothing.
class FakeRingingActions final : public RingingActions {
public:
    void serve(const std::shared_ptr<RingingSession>& session) { m_session = session; }

    void missionStepSolved(const RingingSession& session, MissionOutcome outcome, std::optional<int> step) override
    {
        ++missionReports;
        if (const auto served = servedAs(session))
            if (const auto outcomeOfAll = served->missionStepSolved(outcome, step))
                solved(session, *outcomeOfAll);
    }
    void solved(const RingingSession&, MissionOutcome outcome) override
    {
        ++solves;
        lastSolved = outcome;
    }
    void snooze(const RingingSession&) override { ++snoozes; }
    void exit(const RingingSession&) override
    {
        ++exits;
        if (onExit)
            onExit();
    }
    void startMission(const RingingSession&) override { ++missionStarts; }
    void startDay(const RingingSession&) override { ++dayStarts; }
    void awakeConfirmed(const RingingSession&) override { ++awakeConfirmations; }
    void amen(const RingingSession&) override { ++amens; }
    void evolutionFinished(const RingingSession& session) override
    {
        if (const auto served = servedAs(session))
            served->setEvolutionFinished(true);
    }
    void videoStateChanged(const RingingSession& session, VideoState state) override
    {
        if (const auto served = servedAs(session); served && served->videoStateChanged(state))
            ++videoChanges;
    }
    void videoFailed(const RingingSession& session) override
    {
        if (const auto served = servedAs(session); served && served->videoFailed())
            ++videoChanges;
    }
    void leaveVideoStage(const RingingSession& session) override
    {
        ++videoStageLeaves;
        if (const auto served = servedAs(session)) {
            served->setVideoOnStage(false);
            served->setVideoState(VideoState::notStarted);
        }
    }

    int missionReports = 0;
    int solves = 0;
    std::optional<MissionOutcome> lastSolved;
    int snoozes = 0;
    int exits = 0;
    int missionStarts = 0;
    int dayStarts = 0;
    int awakeConfirmations = 0;
    int amens = 0;
    // Reports that changed whether the video plays.
    int videoChanges = 0;
    int videoStageLeaves = 0;
    // What the engine does on leaving a windowed screen: closing it, say.
    std::function<void()> onExit;

private:
    std::shared_ptr<RingingSession> servedAs(const RingingSession& session) const
    {
        const auto served = m_session.lock();
        return served.get() == &session ? served : nullptr;
    }

    std::weak_ptr<RingingSession> m_session;
};

} // namespace quellora::testing
