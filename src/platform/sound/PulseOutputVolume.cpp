/*
 * Reads and sets a sink's volume and mute through the server's session, asked for again in each of
 * these calls. Reads give nothing without a session or the sink, and volume also needs at least
 * one channel. Writes return false when they cannot be sent, and otherwise pass on the session's
 * own answer.
 */
#include "platform/sound/PulseOutputVolume.h"

#include "platform/sound/PulseSoundServer.h"

#include <algorithm>
#include <cmath>

namespace quellora::platform {

PulseOutputVolume::PulseOutputVolume(PulseSoundServer& server) : m_server(server) {}

std::optional<AudioDeviceId> PulseOutputVolume::defaultOutput() { return m_server.defaultOutput(); }

std::optional<AudioDeviceId> PulseOutputVolume::builtInSpeakers() { return m_server.builtInSpeakers(); }

std::optional<float> PulseOutputVolume::readVolume(const AudioDeviceId& device)
{
    auto session = m_server.session();
    const auto sink = session ? session->sink(device) : std::nullopt;
    if (!sink || sink->channelVolumes.empty())
        return std::nullopt;
    const pa_volume_t loudest = *std::max_element(sink->channelVolumes.begin(), sink->channelVolumes.end());
    // PA_VOLUME_NORM is 100 %, so channels at half and at full norm read as 1.0; an amplified sink
    // reads above 1.0.
    return static_cast<float>(static_cast<double>(loudest) / static_cast<double>(PA_VOLUME_NORM));
}

bool PulseOutputVolume::writeVolume(const AudioDeviceId& device, float volume)
{
    auto session = m_server.session();
    const auto sink = session ? session->sink(device) : std::nullopt;
    // NaN, infinity and negative levels are refused because they have no meaningful value in the
    // unsigned pa_volume_t.
    if (!sink || sink->channelVolumes.empty() || !std::isfinite(volume) || volume < 0.0f)
        return false;
    const auto target = static_cast<pa_volume_t>(std::lround(static_cast<double>(volume) * PA_VOLUME_NORM));
    const pa_volume_t loudest = *std::max_element(sink->channelVolumes.begin(), sink->channelVolumes.end());
    // Each channel is scaled by target / loudest. With channels 65536 and 32768 and a volume of
    // 0.5, target is 32768 and the result is 32768 and 16384. The product is taken in double, as
    // it would overflow 32 bits.
    std::vector<pa_volume_t> channels = sink->channelVolumes;
    for (auto& channel : channels) {
        // A silent output has no balance to keep: every channel gets the level.
        channel = loudest == 0 ? target
                               : static_cast<pa_volume_t>(std::lround(static_cast<double>(channel) * target / loudest));
    }
    return session->setSinkVolume(device, channels);
}

std::optional<bool> PulseOutputVolume::readMute(const AudioDeviceId& device)
{
    auto session = m_server.session();
    const auto sink = session ? session->sink(device) : std::nullopt;
    return sink ? std::optional<bool>(sink->muted) : std::nullopt;
}

bool PulseOutputVolume::writeMute(const AudioDeviceId& device, bool muted)
{
    auto session = m_server.session();
    return session && session->setSinkMute(device, muted);
}

} // namespace quellora::platform
