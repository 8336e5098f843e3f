#pragma once

#include "core/sound/AudioOutputBackend.h"

#include <optional>

namespace quellora {

// The system's own volume and mute of each output, as its mixer shows them.
// Reads give nothing and writes false when the output is gone or the server
// does not answer.
class OutputVolumeControl {
public:
    virtual ~OutputVolumeControl() = default;

    virtual std::optional<AudioDeviceId> defaultOutput() = 0;
    virtual std::optional<AudioDeviceId> builtInSpeakers() = 0;
    // The output's volume, 0...1 at the mixer's 100 % (balance aside).
    virtual std::optional<float> readVolume(const AudioDeviceId& device) = 0;
    // Sets the volume, keeping the balance between channels.
    virtual bool writeVolume(const AudioDeviceId& device, float volume) = 0;
    virtual std::optional<bool> readMute(const AudioDeviceId& device) = 0;
    virtual bool writeMute(const AudioDeviceId& device, bool muted) = 0;
};

} // namespace quellora
