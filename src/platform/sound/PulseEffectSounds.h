#pragma once

#include "core/ports/TimerService.h"
#include "core/sound/AudioBuffer.h"
#include "core/sound/SoundBank.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace quellora {
class AudioFileDecoder;
class AudioStream;
}

namespace quellora::platform {

class SoundOutputs;

// The folder of the installed effect sounds: <prefix>/share/dovrel/Sounds
// beside the program's bin/ folder (the build tree has the same layout),
// else the first "dovrel/Sounds" among the system's data folders.
std::string installedEffectSoundsFolder();
// The folder of the program's other installed files, which holds the
// effect sounds' folder: <prefix>/share/dovrel.
std::string installedResourcesFolder();

// The effect sound `sound` as read from its file in `folder`; absent when the
// file is missing, unreadable or empty.
std::optional<AudioBuffer> loadEffectSound(const std::string& folder, AppSound sound);

// Effect sounds on the default output: each sound's file is read once and
// kept; playing a sound that still sounds starts it again from its beginning.
class PulseEffectSounds final : public EffectSoundOutput {
public:
    PulseEffectSounds(SoundOutputs& outputs, AudioFileDecoder& decoder, TimerService& timers,
                      std::string folder = installedEffectSoundsFolder());
    ~PulseEffectSounds() override;

    bool play(AppSound sound, float volume) override;
    // A sound of the desktop's sound theme ("freedesktop"), by its name.
    bool playSystemSound(const std::string& name, float volume) override;
    bool has(AppSound sound) override;
    // Any format the decoder reads.
    bool playFile(const std::string& path, float volume) override;

private:
    struct Playing {
        std::unique_ptr<AudioStream> stream;
        Timer cleanup;
    };
    // Null when the file is missing or unreadable; a loaded sound is kept.
    std::shared_ptr<const AudioBuffer> load(AppSound sound);
    void start(const std::string& key, std::shared_ptr<const AudioBuffer> buffer, float volume);

    SoundOutputs& m_outputs;
    AudioFileDecoder& m_decoder;
    TimerService& m_timers;
    std::string m_folder;
    std::map<AppSound, std::shared_ptr<const AudioBuffer>> m_loaded;
    std::map<std::string, Playing> m_playing;
};

} // namespace quellora::platform
