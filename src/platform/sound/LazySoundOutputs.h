#pragma once

#include "platform/sound/SoundOutputs.h"

namespace quellora::platform {

class SoundServerModule;

// The sound server's outputs, from its module, loaded on the first question.
// Without the module the program is as without a sound server: no output,
// every stream fails with the reason, and the beep is the terminal's bell.
class LazySoundOutputs final : public SoundOutputs {
public:
    explicit LazySoundOutputs(SoundServerModule& module) : m_module(module) {}

    std::optional<AudioDeviceId> defaultOutput() override;
    std::optional<AudioDeviceId> builtInSpeakers() override;
    Result<std::unique_ptr<AudioStream>> open(const std::optional<AudioDeviceId>& device,
                                              std::shared_ptr<AlarmRenderer> renderer) override;
    void startTogether(const std::vector<AudioStream*>& streams) override;
    void beep() override;
    Result<std::unique_ptr<AudioStream>> play(const std::optional<AudioDeviceId>& device,
                                              std::shared_ptr<AudioSource> source) override;

private:
    SoundOutputs* real();

    SoundServerModule& m_module;
};

} // namespace quellora::platform
