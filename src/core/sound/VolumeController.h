#pragma once

#include "core/ports/SystemVolume.h"
#include "core/sound/OutputVolumeControl.h"

#include <optional>
#include <vector>

namespace quellora {

// Keeps a ringing alarm audible on the system's own controls: unmutes and
// raises every alarm output to a floor at the start of a ring (remembering
// how each was), undoes any lowering or muting while the ring lasts, and puts
// every output back as it was afterwards.
class VolumeController final : public SystemVolume {
public:
    explicit VolumeController(OutputVolumeControl& outputs);

    // The default output first, then the built-in speakers when they are
    // another output: where the alarm must be heard.
    std::vector<AudioDeviceId> alarmOutputs();

    std::vector<SavedVolume> enforceAudibleEverywhere(float floor, bool unmute) override;
    void holdAudible(std::optional<float> floor, bool unmute) override;
    void restore(const std::vector<SavedVolume>& saved) override;

    // The default output's volume.
    std::optional<float> currentVolume();
    // Sets the default output's volume (clamped to 0...1); false when nothing
    // was written.
    bool setVolume(float volume);

private:
    bool isMuted(const AudioDeviceId& device);

    OutputVolumeControl& m_outputs;
};

} // namespace quellora
