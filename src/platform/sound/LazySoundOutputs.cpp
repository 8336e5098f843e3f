/*
 * Forwards every request to the outputs behind the module's link, asking for that link anew on
 * each call. The first request loads the module; later ones get the same answer, so a failed load
 * stays failed for as long as that module object lives. Without a link the caller gets an absent
 * device, a failed result with the module's message, no action, or the terminal's bell, depending
 * on the call.
 */
#include "platform/sound/LazySoundOutputs.h"

#include "platform/sound/SoundServerModule.h"
#include "platform/sound/TerminalBell.h"

namespace quellora::platform {

SoundOutputs* LazySoundOutputs::real()
{
    auto* link = m_module.link();
    return link ? &link->outputs() : nullptr;
}

std::optional<AudioDeviceId> LazySoundOutputs::defaultOutput()
{
    auto* outputs = real();
    return outputs ? outputs->defaultOutput() : std::nullopt;
}

std::optional<AudioDeviceId> LazySoundOutputs::builtInSpeakers()
{
    auto* outputs = real();
    return outputs ? outputs->builtInSpeakers() : std::nullopt;
}

Result<std::unique_ptr<AudioStream>> LazySoundOutputs::open(const std::optional<AudioDeviceId>& device,
                                                            std::shared_ptr<AlarmRenderer> renderer)
{
    if (auto* outputs = real())
        return outputs->open(device, std::move(renderer));
    // real() has already tried the load here, so failure() holds its reason.
    return Result<std::unique_ptr<AudioStream>>::failure(m_module.failure());
}

void LazySoundOutputs::startTogether(const std::vector<AudioStream*>& streams)
{
    // Without the module no stream was ever opened.
    if (auto* outputs = real())
        outputs->startTogether(streams);
}

void LazySoundOutputs::beep()
{
    if (auto* outputs = real())
        outputs->beep();
    else
        ringTerminalBell();
}

Result<std::unique_ptr<AudioStream>> LazySoundOutputs::play(const std::optional<AudioDeviceId>& device,
                                                            std::shared_ptr<AudioSource> source)
{
    if (auto* outputs = real())
        return outputs->play(device, std::move(source));
    return Result<std::unique_ptr<AudioStream>>::failure(m_module.failure());
}

} // namespace quellora::platform
