#pragma once

#include "core/sound/OutputVolumeControl.h"
#include "core/util/Result.h"

#include <map>
#include <string>

namespace quellora::platform {

class PulseSoundServer;

// Sink volume and mute on PulseAudio. A sink's volume is its loudest
// channel relative to 100 %; writing scales every channel alike, so the
// balance stays as the user set it. A write that fails is logged with the
// server's reason, once until the same write on that output succeeds again
// (the guard retries every second during a ring).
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
    Status setVolume(const AudioDeviceId& device, float volume);
    Status setMute(const AudioDeviceId& device, bool muted);
    // Logs a failed write ("setting the volume of <device>" and the reason)
    // unless the same one was logged last time; whether it succeeded.
    bool report(const std::string& action, const Status& status);

    PulseSoundServer& m_server;
    // The reason last logged for each failing write, by its action.
    std::map<std::string, std::string> m_failing;
};

} // namespace quellora::platform
