/*
 * Passes every volume request to the sound server module's control, if there is a link to it.
 * Without one, reads give no value and writes report false, so callers need no separate check for
 * a missing sound server.
 */
#include "platform/sound/LazyOutputVolume.h"

#include "platform/sound/SoundServerModule.h"

namespace quellora::platform {

OutputVolumeControl* LazyOutputVolume::real()
{
    // Asked anew on each call and not stored, so no pointer is kept from one request to the next.
    auto* link = m_module.link();
    return link ? &link->volume() : nullptr;
}

std::optional<AudioDeviceId> LazyOutputVolume::defaultOutput()
{
    auto* volume = real();
    return volume ? volume->defaultOutput() : std::nullopt;
}

std::optional<AudioDeviceId> LazyOutputVolume::builtInSpeakers()
{
    auto* volume = real();
    return volume ? volume->builtInSpeakers() : std::nullopt;
}

std::optional<float> LazyOutputVolume::readVolume(const AudioDeviceId& device)
{
    auto* volume = real();
    return volume ? volume->readVolume(device) : std::nullopt;
}

bool LazyOutputVolume::writeVolume(const AudioDeviceId& device, float level)
{
    auto* volume = real();
    // False covers both a missing link and a write the control itself reports as failed.
    return volume && volume->writeVolume(device, level);
}

std::optional<bool> LazyOutputVolume::readMute(const AudioDeviceId& device)
{
    auto* volume = real();
    return volume ? volume->readMute(device) : std::nullopt;
}

bool LazyOutputVolume::writeMute(const AudioDeviceId& device, bool muted)
{
    auto* volume = real();
    return volume && volume->writeMute(device, muted);
}

} // namespace quellora::platform
