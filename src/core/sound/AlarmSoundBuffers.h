#pragma once

#include "core/sound/AudioBuffer.h"

#include <memory>

namespace quellora {

struct AlarmSound;

// Turns an alarm's sound into the samples to loop.
class AlarmSoundBuffers {
public:
    virtual ~AlarmSoundBuffers() = default;
    // Nothing only when not even the stand-in tone can be made.
    virtual std::shared_ptr<const AudioBuffer> makeBuffer(const AlarmSound& sound) = 0;
};

} // namespace quellora
