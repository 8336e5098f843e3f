#pragma once

#include "core/model/Alarm.h"

namespace quellora {

class EngineContext;
class RingAttention;
class RingAudio;

// The editor's try-out of a ring: the alarm's screen in an ordinary window
// with its sound, video and quiet hold, but no guard, no limit and no record.
// Any real ring ends it.
class RingPreview {
public:
    RingPreview(EngineContext& context, RingAudio& audio, RingAttention& attention);

    // Does nothing while a flow is on screen.
    void start(const Alarm& alarm);
    // Solving the missions ends a preview the way a solved ring sounds.
    void solved();
    void end();

private:
    EngineContext& m_context;
    RingAudio& m_audio;
    RingAttention& m_attention;
};

} // namespace quellora
