#pragma once

#include "core/engine/RingRequest.h"
#include "core/model/AlarmSound.h"
#include "core/ports/TimerService.h"

#include <chrono>
#include <optional>

namespace quellora {

class EngineContext;
class RingAudio;

// The awake check: five minutes after the good-morning screen closed a soft
// chime asks whether the user is still up. Confirming ends the flow; five
// more minutes without an answer ring the alarm again. A ring that falls due
// meanwhile takes the screen from the check, which waits aside with the time
// it had left: solving that ring answers it, anything else brings it back.
class AwakeCheck {
public:
    static constexpr Millis interval = std::chrono::minutes(5);
    static constexpr float chimeVolume = 0.6f;
    static AlarmSound chime();

    AwakeCheck(EngineContext& context, RingAudio& audio);

    // `ring` is the request of the ring the check follows.
    void schedule(const RingRequest& ring);
    // Due, or waiting aside: it still stands on the holds.
    bool isPending() const { return m_pending || m_setAside.has_value(); }
    // Asks now, or once the flow on screen is over.
    void present(const RingRequest& ring);

    // The user answered the check.
    void confirm();

    // The check on screen gives way to a ring; its holds stay for the ring.
    void setAside();
    // The ring that took the screen was solved: the user is up.
    void answered() { m_setAside.reset(); }
    // Asks again, with the time it had left, once nothing is on screen;
    // true when it did.
    bool resume();

private:
    struct SetAside {
        RingRequest ring;
        Millis left;
    };

    void ask(const RingRequest& ring, Millis answerWindow);
    void ringAgain(const RingRequest& ring);

    EngineContext& m_context;
    RingAudio& m_audio;
    Timer m_askTimer;
    Timer m_answerTimer;
    bool m_pending = false;
    // The check on screen, and the one a ring took the screen from.
    std::optional<RingRequest> m_asked;
    std::optional<SetAside> m_setAside;
};

} // namespace quellora
