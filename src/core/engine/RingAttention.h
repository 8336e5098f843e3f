#pragma once

#include "core/engine/RingAudio.h"
#include "core/engine/RingRequest.h"
#include "core/model/Alarm.h"
#include "core/ports/TimerService.h"
#include "core/util/Signal.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace quellora {

class EngineContext;
class RingingSession;

// While a ring sounds, its sound follows the user: input fades it out for a
// quiet hold, 40 s without input bring it back (with a fresh puzzle), 30 s
// without any input make an alarm that allows it extra loud, and a video
// alarm's video carries the ring while it plays. Both spans count from the
// ring's start or the last input, never from a restart of its sound.
class RingAttention {
public:
    static constexpr Millis inactivityWindow = std::chrono::seconds(30);
    static constexpr Millis quietHold = std::chrono::seconds(40);
    static constexpr Millis videoGrace = std::chrono::seconds(6);

    RingAttention(EngineContext& context, RingAudio& audio);

    // The ring limit ran out.
    std::function<void()> onGiveUp;

    void startWatch(const Alarm& alarm, Loudness loudness);
    // A preview has no limit; a ring's limit depends on what started it.
    void startRingLimit(RingTrigger trigger);
    // How long a ring so started may sound; absent: without end.
    std::optional<Millis> ringLimit(RingTrigger trigger) const;
    // Stops the watch and the limit and clears the session's quiet hold and video.
    void stopWatch();
    bool isEscalated() const { return m_escalated; }
    // The extra-loud layer came back by itself (a recovery after a long sleep).
    void markEscalated();
    // Shows the alarm's video when it has one and the lid is open.
    bool beginVideo(const Alarm& alarm, const std::shared_ptr<RingingSession>& session);
    // The video plays (or may still start): the ring's own sound stays down.
    bool videoCarries(const RingingSession& session) const;
    // Whether the video plays changed: the ring's sound follows.
    void soundBehindVideo(RingingSession& session);
    // The user left the video for the missions: the video stops and the
    // ring holds quiet as for any activity.
    void leaveVideoStage(RingingSession& session);

private:
    void clearWatch();
    void onInput();
    void armInactivityTimer();
    void holdQuiet();
    void quietRanOut();
    void escalate();

    EngineContext& m_context;
    RingAudio& m_audio;
    std::optional<Alarm> m_alarm;
    std::optional<Connection> m_inputMonitor;
    Timer m_inactivityTimer;
    Timer m_ringLimitTimer;
    Timer m_quietTimer;
    Timer m_videoGraceTimer;
    bool m_escalated = false;
    bool m_videoGraceOver = false;
};

} // namespace quellora
