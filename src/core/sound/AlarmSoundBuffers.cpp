/*
 * Makes the samples for an alarm sound, from a synthesised tone or a sound file. When no file is
 * found, or it cannot be decoded or holds no frames, makeBuffer() uses the radar tone instead. The
 * result is null only if the synthesiser yields no buffer.
 */
#include "core/sound/AlarmSoundBuffers.h"

#include "core/model/AlarmSound.h"
#include "core/sound/ManagedSoundLibrary.h"
#include "core/sound/ToneSynth.h"

namespace quellora {

std::vector<float> ToneSynth::samples(SynthTone tone)
{
    switch (tone) {
    case SynthTone::classic: return classic();
    case SynthTone::radar: return radar();
    case SynthTone::chimes: return chimes();
    case SynthTone::beacon: return beacon();
    case SynthTone::siren: return siren();
    case SynthTone::pulse: return pulse();
    }
    // Reached only by a value that no case matches.
    return radar();
}

namespace {

std::shared_ptr<const AudioBuffer> share(std::optional<AudioBuffer> buffer)
{
    // An absent buffer becomes null, which AlarmAudioEngine::startBuffer() answers with the
    // fallback beep.
    return buffer ? std::make_shared<const AudioBuffer>(std::move(*buffer)) : nullptr;
}

} // namespace

LibraryAlarmSoundBuffers::LibraryAlarmSoundBuffers(AudioFileDecoder& decoder, std::string soundsFolder)
    : m_decoder(decoder), m_soundsFolder(std::move(soundsFolder))
{
}

std::shared_ptr<const AudioBuffer> LibraryAlarmSoundBuffers::makeBuffer(const AlarmSound& sound)
{
    if (sound.kind == AlarmSound::Kind::synth)
        return share(ToneSynth::makeBuffer(ToneSynth::samples(sound.tone)));
    if (const auto path = ManagedSoundLibrary::fileToPlay(sound, m_soundsFolder)) {
        auto decoded = m_decoder.decode(*path);
        if (decoded && !decoded->empty())
            return std::make_shared<const AudioBuffer>(std::move(decoded).value());
    }
    return share(ToneSynth::makeBuffer(ToneSynth::radar()));
}

} // namespace quellora
