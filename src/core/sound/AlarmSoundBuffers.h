#pragma once

#include "core/sound/AudioBuffer.h"

#include <memory>

namespace quellora {

struct AlarmSound;

// Turns an alarm's sound into the samples to loop.
class AlarmSoundBuffers {
public:
    virtual ~AlarmSoundBuffers() = default;
    // Nothing only when not even the stand-in tone can be made.
    virtual std::shared_ptr<const AudioBuffer> makeBuffer(const AlarmSound& sound) = 0;
};

} // namespace quellora

#include "core/sound/AudioFileDecoder.h"

#include <string>
#include <vector>

namespace quellora {

enum class SynthTone;

namespace ToneSynth {
// The loop of one built-in tone.
std::vector<float> samples(SynthTone tone);
} // namespace ToneSynth

// The real source: built-in tones are synthesised, imported sounds are read
// whole from the "Sounds" folder. An imported sound that is missing,
// unreadable or empty, or whose stored name is not a plain file name, plays
// the radar tone; the picked file's own path is never used.
class LibraryAlarmSoundBuffers final : public AlarmSoundBuffers {
public:
    LibraryAlarmSoundBuffers(AudioFileDecoder& decoder, std::string soundsFolder);
    std::shared_ptr<const AudioBuffer> makeBuffer(const AlarmSound& sound) override;

private:
    AudioFileDecoder& m_decoder;
    std::string m_soundsFolder;
};

} // namespace quellora
