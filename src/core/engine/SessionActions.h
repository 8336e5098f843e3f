#pragma once

#include "core/engine/RingingActions.h"

#include <memory>
#include <optional>

namespace quellora {

class AwakeCheck;
class Celebration;
class EngineContext;
class RingAttention;
class RingFlow;
class RingPreview;

// The engine's answer to the wake-up screen: each report reaches the part
// that owns the flow the session is in, and only while that session is the
// one on screen. Sessions keep it alive; once the engine is gone it answers
// nothing.
class SessionActions final : public RingingActions {
public:
    // The engine's parts that answer the screen. Bound before they are
    // built, used only once the engine is complete.
    struct Parts {
        EngineContext& context;
        RingFlow& ring;
        Celebration& celebration;
        AwakeCheck& awakeCheck;
        RingAttention& attention;
        RingPreview& preview;
    };

    explicit SessionActions(Parts parts) : m_parts(parts) {}

    // The engine is going: reports from screens still up are dropped.
    void detach() { m_parts.reset(); }

    void missionStepSolved(const RingingSession& session, MissionOutcome outcome, std::optional<int> step) override;
    void solved(const RingingSession& session, MissionOutcome outcome) override;
    void snooze(const RingingSession& session) override;
    void exit(const RingingSession& session) override;
    void startMission(const RingingSession& session) override;
    void startDay(const RingingSession& session) override;
    void awakeConfirmed(const RingingSession& session) override;
    void amen(const RingingSession& session) override;
    void evolutionFinished(const RingingSession& session) override;
    void videoStateChanged(const RingingSession& session, VideoState state) override;
    void videoFailed(const RingingSession& session) override;
    void leaveVideoStage(const RingingSession& session) override;

private:
    // The session on screen when it is the one shown; kept alive while the
    // report's answer ends it.
    std::shared_ptr<RingingSession> current(const RingingSession& shown) const;

    std::optional<Parts> m_parts;
};

} // namespace quellora
