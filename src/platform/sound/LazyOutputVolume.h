#pragma once

#include "core/sound/OutputVolumeControl.h"

namespace quellora::platform {

class SoundServerModule;

// The outputs' volume and mute, from the sound server's module, loaded on the
// first question. Without the module reads give nothing and writes fail, as
// without a sound server.
class LazyOutputVolume final : public OutputVolumeControl {
public:
    explicit LazyOutputVolume(SoundServerModule& module) : m_module(module) {}

    std::optional<AudioDeviceId> defaultOutput() override;
    std::optional<AudioDeviceId> builtInSpeakers() override;
    std::optional<float> readVolume(const AudioDeviceId& device) override;
    bool writeVolume(const AudioDeviceId& device, float volume) override;
    std::optional<bool> readMute(const AudioDeviceId& device) override;
    bool writeMute(const AudioDeviceId& device, bool muted) override;

private:
    OutputVolumeControl* real();

    SoundServerModule& m_module;
};

} // namespace quellora::platform
