/*
 * Reads and sets a sink's volume and mute, asking the sound server object for its session anew on
 * each call, so no sink state is kept here between calls. A read gives an empty optional when
 * there is no session or the sink cannot be queried. A write ends in a Status, and report turns
 * that into the bool for the caller and decides whether the reason is logged.
 */
#include "platform/sound/module/PulseOutputVolume.h"

#include "core/util/Log.h"
#include "platform/sound/module/PulseSoundServer.h"

#include <algorithm>
#include <cmath>

namespace quellora::platform {

namespace {

constexpr const char* noServer = "no sound server answers";

} // namespace

PulseOutputVolume::PulseOutputVolume(PulseSoundServer& server) : m_server(server) {}

std::optional<AudioDeviceId> PulseOutputVolume::defaultOutput()
{
    return m_server.defaultOutput();
}

std::optional<AudioDeviceId> PulseOutputVolume::builtInSpeakers()
{
    return m_server.builtInSpeakers();
}

std::optional<float> PulseOutputVolume::readVolume(const AudioDeviceId& device)
{
    auto session = m_server.session();
    const auto sink = session ? session->sink(device) : Result<SinkInfo>::failure(noServer);
    if (!sink || sink->channelVolumes.empty())
        return std::nullopt;
    // With channels at 32768 and 65536 the result is 1.0, as PA_VOLUME_NORM is 65536; an amplified
    // sink reads above 1.
    const pa_volume_t loudest = *std::max_element(sink->channelVolumes.begin(), sink->channelVolumes.end());
    return static_cast<float>(static_cast<double>(loudest) / static_cast<double>(PA_VOLUME_NORM));
}

bool PulseOutputVolume::writeVolume(const AudioDeviceId& device, float volume)
{
    return report("setting the volume of " + device, setVolume(device, volume));
}

std::optional<bool> PulseOutputVolume::readMute(const AudioDeviceId& device)
{
    auto session = m_server.session();
    const auto sink = session ? session->sink(device) : Result<SinkInfo>::failure(noServer);
    return sink ? std::optional<bool>(sink->muted) : std::nullopt;
}

bool PulseOutputVolume::writeMute(const AudioDeviceId& device, bool muted)
{
    // Muting and unmuting are separate actions in m_failing, so a success in one direction does
    // not clear a failure noted for the other.
    return report((muted ? "muting " : "unmuting ") + device, setMute(device, muted));
}

Status PulseOutputVolume::setVolume(const AudioDeviceId& device, float volume)
{
    if (!std::isfinite(volume) || volume < 0.0f)
        return Status::failure("not a volume");
    auto session = m_server.session();
    if (!session)
        return Status::failure(noServer);
    const auto sink = session->sink(device);
    if (!sink)
        return Status::failure(sink.message());
    if (sink->channelVolumes.empty())
        return Status::failure("the output has no volume");
    const auto target = static_cast<pa_volume_t>(std::lround(static_cast<double>(volume) * PA_VOLUME_NORM));
    const pa_volume_t loudest = *std::max_element(sink->channelVolumes.begin(), sink->channelVolumes.end());
    // At volume 0.5 the target is 32768, and channels of 65536 and 49152 become 32768 and 24576.
    // The product is taken in double because two 32-bit volumes multiplied can overflow.
    std::vector<pa_volume_t> channels = sink->channelVolumes;
    for (auto& channel : channels) {
        // A silent output has no balance to keep: every channel gets the level.
        channel = loudest == 0 ? target
                               : static_cast<pa_volume_t>(std::lround(static_cast<double>(channel) * target / loudest));
    }
    return session->setSinkVolume(device, channels);
}

Status PulseOutputVolume::setMute(const AudioDeviceId& device, bool muted)
{
    auto session = m_server.session();
    return session ? session->setSinkMute(device, muted) : Status::failure(noServer);
}

bool PulseOutputVolume::report(const std::string& action, const Status& status)
{
    if (status) {
        m_failing.erase(action);
        return true;
    }
    // A first failure is added and logged, a repeat with the same reason stays quiet, and a
    // changed reason replaces the old one and is logged again.
    auto [known, added] = m_failing.try_emplace(action, status.message());
    if (added || known->second != status.message()) {
        known->second = status.message();
        log::failure(action, status.message());
    }
    return false;
}

} // namespace quellora::platform
