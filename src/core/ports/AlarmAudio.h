#pragma once

#include "core/ports/Clock.h"

namespace quellora {

struct AlarmSound;

// The extra-loud layer: a harsher sound mixed over the alarm's own.
enum class Loudness { normal, extraLoud };

// The ring's own sound: one alarm sound looped on the alarm outputs, at a
// volume its owner sets or ramps, optionally with the extra-loud layer. When
// nothing can be played it falls back to a repeating system beep by itself.
class AlarmAudio {
public:
    virtual ~AlarmAudio() = default;

    // Stops whatever plays, then loops `sound` from `startVolume` (0...1).
    virtual void start(const AlarmSound& sound, Loudness loudness, float startVolume) = 0;
    virtual void stop() = 0;
    // Moves the volume to `target` over `duration` in small steps.
    virtual void rampVolume(float target, Millis duration) = 0;
    virtual void setVolume(float volume) = 0;
    // True while the sound really plays: started successfully, its output is
    // running and its player is playing. False while only the fallback beep
    // sounds or the output stopped under it.
    virtual bool isHealthy() const = 0;
};

} // namespace quellora
