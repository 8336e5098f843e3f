#include "core/sound/VolumeController.h"

#include <algorithm>

namespace quellora {

VolumeController::VolumeController(OutputVolumeControl& outputs) : m_outputs(outputs) {}

std::vector<AudioDeviceId> VolumeController::alarmOutputs()
{
    std::vector<AudioDeviceId> outputs;
    if (auto device = m_outputs.defaultOutput(); device && !device->empty())
        outputs.push_back(*device);
    if (auto speakers = m_outputs.builtInSpeakers())
        if (std::find(outputs.begin(), outputs.end(), *speakers) == outputs.end())
            outputs.push_back(*speakers);
    return outputs;
}

bool VolumeController::isMuted(const AudioDeviceId& device) { return m_outputs.readMute(device).value_or(false); }

std::vector<SavedVolume> VolumeController::enforceAudibleEverywhere(float floor, bool unmute)
{
    std::vector<SavedVolume> saved;
    for (const auto& device : alarmOutputs()) {
        const std::optional<float> volume = m_outputs.readVolume(device);
        const bool muted = isMuted(device);
        if (muted && unmute)
            m_outputs.writeMute(device, false);
        // A floor of 0 never raises anything; an unreadable volume is raised
        // to any floor above 0.
        if ((volume && floor > *volume) || (!volume && floor > 0.0f))
            m_outputs.writeVolume(device, floor);
        saved.push_back(SavedVolume{device, volume, muted});
    }
    return saved;
}

void VolumeController::holdAudible(std::optional<float> floor, bool unmute)
{
    const auto outputs = alarmOutputs();
    for (const auto& device : outputs) {
        if (unmute && isMuted(device))
            m_outputs.writeMute(device, false);
        if (!floor)
            continue;
        const auto volume = m_outputs.readVolume(device);
        // A volume within 0.01 below the floor is left alone, so rounding in
        // the mixer does not make the guard write every second.
        if (volume && *volume < *floor - 0.01f)
            m_outputs.writeVolume(device, *floor);
    }
}

void VolumeController::restore(const std::vector<SavedVolume>& saved)
{
    for (const auto& entry : saved) {
        if (entry.volume)
            m_outputs.writeVolume(entry.device, *entry.volume);
        // The saved mute state is written whatever the state is now, so an
        // output that was muted before the ring is muted again.
        m_outputs.writeMute(entry.device, entry.muted);
    }
}

std::optional<float> VolumeController::currentVolume()
{
    const auto device = m_outputs.defaultOutput();
    return device ? m_outputs.readVolume(*device) : std::nullopt;
}

bool VolumeController::setVolume(float volume)
{
    const auto device = m_outputs.defaultOutput();
    return device && m_outputs.writeVolume(*device, std::clamp(volume, 0.0f, 1.0f));
}

} // namespace quellora
