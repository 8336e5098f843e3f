#pragma once

#include "core/sound/AudioSource.h"
#include "platform/sound/SoundOutputs.h"
#include "platform/sound/module/PulseSession.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quellora::platform {

class PulseSoundServer;

// The alarm engine's outputs on PulseAudio (PipeWire serves the same API).
class PulseAudioOutputs final : public SoundOutputs {
public:
    explicit PulseAudioOutputs(PulseSoundServer& server);
    ~PulseAudioOutputs() override;

    std::optional<AudioDeviceId> defaultOutput() override;
    std::optional<AudioDeviceId> builtInSpeakers() override;
    // Always 0: the streams are aligned when they start (see startTogether).
    Result<std::unique_ptr<AudioStream>> open(const std::optional<AudioDeviceId>& device,
                                              std::shared_ptr<AlarmRenderer> renderer) override;
    // Starts the streams so that their first frames are heard at one moment,
    // after measuring how much each sink holds in front of its stream.
    void startTogether(const std::vector<AudioStream*>& streams) override;
    void beep() override;

    Result<std::unique_ptr<AudioStream>> play(const std::optional<AudioDeviceId>& device,
                                              std::shared_ptr<AudioSource> source) override;

private:
    Result<std::unique_ptr<AudioStream>> open(const std::optional<AudioDeviceId>& device,
                                              std::shared_ptr<AudioSource> source);
    bool playServerBeep();

    PulseSoundServer& m_server;
    // The session in which the beep sample was uploaded.
    std::weak_ptr<PulseSession> m_beepSession;
};

} // namespace quellora::platform
