#pragma once

#include "core/engine/EngineContext.h"
#include "core/engine/RingAttention.h"
#include "core/engine/RingAudio.h"
#include "core/engine/RingRequest.h"
#include "core/engine/Snoozes.h"

#include <memory>

namespace quellora {

class AwakeCheck;
class Celebration;
class HardcoreCheck;
class RingPreview;

// The ring itself: how it starts (at once, from its sunrise, or held back
// behind the flow on screen), and the three ways it ends: solved, snoozed,
// given up. What follows a solved ring belongs to the celebration and the
// checks.
class RingFlow {
public:
    using Phase = RingingSession::Phase;
    using Trigger = RingingSession::Trigger;

    // The engine's parts a ring hands over to.
    struct Parts {
        RingAudio& audio;
        RingAttention& attention;
        Snoozes& snoozes;
        Celebration& celebration;
        AwakeCheck& awakeCheck;
        HardcoreCheck& hardcoreCheck;
        RingPreview& preview;
    };

    RingFlow(EngineContext& context, Parts parts);

    // While another flow is on screen the ring is held back and rings when
    // that flow ends; a preview simply ends first, and a sunrise of another
    // alarm or an awake check gives way at once.
    void fire(const RingRequest& request);
    void onScheduledFire(const Alarm& alarm, TimePoint occurrence);
    void beginGentleWake(const Alarm& alarm);
    // Held-back work runs through here: it starts without queueing again.
    void startRing(const RingRequest& request);
    // `alarm` is the alarm as it stands now: an edit made during the sunrise
    // counts for the ring.
    void ringFromSunrise(const std::shared_ptr<RingingSession>& session, const Alarm& alarm, Loudness loudness);
    // The ring limit ran out, or a sunrise outlasted its occurrence and the
    // limit after it: the ring ends unanswered.
    void giveUp();
    // The screen's answers to a ring on screen: the sunrise left for the
    // missions, the missions solved, a snooze.
    void startMission(const std::shared_ptr<RingingSession>& session);
    void solve(MissionOutcome outcome, const Alarm& alarm);
    void snooze(const Alarm& alarm);
    // Ends the flow of a ring the user answered and hands over to what
    // follows it: its check, or nothing.
    void followRing(const RingRequest& ring);
    // The snoozes kept from the last run come back, each at its time.
    void resumeKeptSnoozes();
    // A gentle wake gave way while something was on screen; true once.
    bool takeDeferredGentleWake();
    // A sunrise on screen follows its alarm as it stands in the store, in
    // the zone now; run on every pass of the scheduler and after a skip.
    void followSunrise();

private:
    void giveWaySunrise();
    // Ends a sunrise whose occurrence is gone as if it had never begun.
    void endSunrise();
    std::shared_ptr<RingingSession> makeSession(const RingRequest& request, Phase phase, MissionDifficulty difficulty);
    void stopRinging(const Uuid& alarmId);

    EngineContext& m_context;
    RingAudio& m_audio;
    RingAttention& m_attention;
    Snoozes& m_snoozes;
    Celebration& m_celebration;
    AwakeCheck& m_awakeCheck;
    HardcoreCheck& m_hardcoreCheck;
    RingPreview& m_preview;
    // A gentle wake that gave way to due work starts again at the next pass
    // once nothing is on screen.
    bool m_gentleWakeDeferred = false;
};

} // namespace quellora
