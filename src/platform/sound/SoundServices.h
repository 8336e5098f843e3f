#pragma once

#include "core/sound/AlarmAudioEngine.h"
#include "core/sound/AlarmSoundBuffers.h"
#include "core/sound/ManagedSoundLibrary.h"
#include "core/sound/SoundBank.h"
#include "core/sound/SoundPreviewer.h"
#include "core/sound/VolumeController.h"
#include "platform/sound/EvolutionJingle.h"
#include "platform/sound/LazyAudioDecoder.h"
#include "platform/sound/LazyOutputVolume.h"
#include "platform/sound/LazySoundOutputs.h"
#include "platform/sound/PulseEffectSounds.h"
#include "platform/sound/SoundServerModule.h"

#include <set>
#include <string>

namespace quellora::platform {

// Everything that sounds, on PulseAudio (loaded from its module when first
// asked), created in dependency order and torn down in reverse: the ring's
// engine (following the default output, mirrored to the built-in speakers),
// the volume guard, the effect sounds, the sound preview with its own engine
// (default output only), the evolution jingle and the imported-sound library.
class SoundServices {
public:
    // `soundsFolder`: the data folder's "Sounds" folder of imported sounds.
    SoundServices(const Clock& clock, TimerService& timers, std::string soundsFolder,
                  SoundBank::SettingsSource settings);
    ~SoundServices();
    SoundServices(const SoundServices&) = delete;
    SoundServices& operator=(const SoundServices&) = delete;

    AlarmAudioEngine& alarmAudio() { return m_ring; }
    VolumeController& systemVolume() { return m_volume; }
    SoundBank& effectSounds() { return m_bank; }
    // Straight to the speakers, past the sound-effect settings.
    EffectSoundOutput& effectOutput() { return m_effectOutput; }
    SoundPreviewer& previewer() { return m_previewer; }
    EvolutionJingle& jingle() { return m_jingle; }
    SoundServerModule& server() { return m_server; }

    // The editor's import of a picked file into the "Sounds" folder.
    Result<ManagedSoundLibrary::ImportedSound> importSound(const std::string& source);
    // For the store: deletes the imported files no alarm names any more.
    static void removeUnreferencedFiles(const std::set<std::string>& referenced, const std::string& folder);

private:
    std::string m_soundsFolder;
    SoundServerModule m_server;
    LazySoundOutputs m_outputs;
    LazyOutputVolume m_outputVolume;
    VolumeController m_volume;
    LazyAudioDecoder m_decoder; // FFmpeg is loaded on the first file to decode
    LibraryAlarmSoundBuffers m_buffers;
    AlarmAudioEngine m_ring;
    AlarmAudioEngine m_previewEngine;
    SoundPreviewer m_previewer;
    PulseEffectSounds m_effectOutput;
    SoundBank m_bank;
    EvolutionJingle m_jingle;
};

} // namespace quellora::platform
