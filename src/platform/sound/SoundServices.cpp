/*
 * Builds the sound objects on top of one another, later ones taking earlier ones as arguments.
 * Members are built in the order the header declares them, so moving one there could hand a
 * constructor an object that does not exist yet. Ring, preview, effects and jingle share one
 * m_outputs, and with it one server module.
 */
#include "platform/sound/SoundServices.h"

namespace quellora::platform {

SoundServices::SoundServices(const Clock& clock, TimerService& timers, std::string soundsFolder,
                             SoundBank::SettingsSource settings)
    : m_soundsFolder(std::move(soundsFolder))
    , m_outputs(m_server)
    , m_outputVolume(m_server)
    , m_volume(m_outputVolume)
    , m_buffers(m_decoder, m_soundsFolder)
    , m_ring(m_outputs, m_buffers, timers, std::nullopt, true)
    , m_previewEngine(m_outputs, m_buffers, timers, std::nullopt, false)
    , m_previewer(m_previewEngine, timers)
    , m_effectOutput(m_outputs, m_decoder, timers)
    , m_bank(m_effectOutput, timers, std::move(settings))
    , m_jingle(m_outputs, clock, timers)
{
}

SoundServices::~SoundServices() = default;

Result<ManagedSoundLibrary::ImportedSound> SoundServices::importSound(const std::string& source)
{
    return ManagedSoundLibrary::importSound(source, m_soundsFolder, m_decoder);
}

void SoundServices::removeUnreferencedFiles(const std::set<std::string>& referenced, const std::string& folder)
{
    ManagedSoundLibrary::removeUnreferencedFiles(referenced, folder);
}

} // namespace quellora::platform
