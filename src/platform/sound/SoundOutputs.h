#pragma once

#include "core/sound/AudioOutputBackend.h"
#include "core/sound/AudioSource.h"

#include <memory>
#include <optional>

namespace quellora::platform {

// The sound server's outputs: the alarm engine's, and sounds that are not the
// alarm.
class SoundOutputs : public AudioOutputBackend {
public:
    // A started stream of any source on the device (absent: the default
    // output).
    virtual Result<std::unique_ptr<AudioStream>> play(const std::optional<AudioDeviceId>& device,
                                                      std::shared_ptr<AudioSource> source) = 0;
};

} // namespace quellora::platform
