#pragma once

#include "core/engine/RingRequest.h"
#include "core/model/AlarmSound.h"
#include "core/ports/TimerService.h"

#include <chrono>

namespace quellora {

class EngineContext;
class RingAudio;

// The awake check: five minutes after the good-morning screen closed a soft
// chime asks whether the user is still up. Confirming ends the flow; five
// more minutes without an answer ring the alarm again.
class AwakeCheck {
public:
    static constexpr Millis interval = std::chrono::minutes(5);
    static constexpr float chimeVolume = 0.6f;
    static AlarmSound chime();

    AwakeCheck(EngineContext& context, RingAudio& audio);

    // `ring` is the request of the ring the check follows.
    void schedule(const RingRequest& ring);
    bool isPending() const { return m_pending; }
    // Asks now, or once the flow on screen is over.
    void present(const RingRequest& ring);

    // The user answered the check.
    void confirm();

private:
    void ringAgain(const RingRequest& ring);

    EngineContext& m_context;
    RingAudio& m_audio;
    Timer m_askTimer;
    Timer m_answerTimer;
    bool m_pending = false;
};

} // namespace quellora
