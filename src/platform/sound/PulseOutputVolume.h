#pragma once

#include "core/sound/OutputVolumeControl.h"

namespace quellora::platform {

class PulseSoundServer;

// Sink volume and mute on PulseAudio. A sink's volume is its loudest
// channel relative to 100 %; writing scales every channel alike, so the
// balance stays as the user set it.
class PulseOutputVolume final : public OutputVolumeControl {
public:
    explicit PulseOutputVolume(PulseSoundServer& server);

    std::optional<AudioDeviceId> defaultOutput() override;
    std::optional<AudioDeviceId> builtInSpeakers() override;
    std::optional<float> readVolume(const AudioDeviceId& device) override;
    bool writeVolume(const AudioDeviceId& device, float volume) override;
    std::optional<bool> readMute(const AudioDeviceId& device) override;
    bool writeMute(const AudioDeviceId& device, bool muted) override;

private:
    PulseSoundServer& m_server;
};

} // namespace quellora::platform
