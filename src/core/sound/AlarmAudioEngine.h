#pragma once

#include "core/ports/AlarmAudio.h"
#include "core/ports/TimerService.h"
#include "core/sound/AudioBuffer.h"
#include "core/sound/AudioOutputBackend.h"

#include <memory>
#include <optional>

namespace quellora {

class AlarmRenderer;
class AlarmSoundBuffers;

// Plays one alarm sound in an endless loop on one output, at a volume its
// owner sets or ramps, with the optional extra-loud layer and the limiter.
// With mirroring on, a twin engine plays the same sound at the same moment on
// the built-in speakers whenever the sound would otherwise not reach them.
// When nothing can be played it beeps every 1.5 s instead.
class AlarmAudioEngine final : public AlarmAudio {
public:
    static constexpr Millis rampStep{100};
    static constexpr Millis beepInterval{1500};

    // `device` absent: the system's default output.
    AlarmAudioEngine(AudioOutputBackend& outputs, AlarmSoundBuffers& buffers, TimerService& timers,
                     std::optional<AudioDeviceId> device, bool mirrorsToBuiltInSpeakers);
    ~AlarmAudioEngine() override;
    AlarmAudioEngine(const AlarmAudioEngine&) = delete;
    AlarmAudioEngine& operator=(const AlarmAudioEngine&) = delete;

    void start(const AlarmSound& sound, Loudness loudness, float startVolume) override;
    void stop() override;
    // The same with the samples already made (start makes them from the
    // sound); nothing to play means the fallback beep.
    void startBuffer(std::shared_ptr<const AudioBuffer> buffer, bool extraLoud, float startVolume);
    void rampVolume(float target, Millis duration) override;
    void setVolume(float volume) override;
    bool isHealthy() const override;

    // Started successfully and not stopped since (false while beeping).
    bool isPlaying() const { return m_isPlaying; }
    bool isBeeping() const { return m_beepTimer.armed(); }
    // The harsh layer was laid on by the last successful start.
    bool layered() const { return m_layered; }
    float volume() const { return m_volume; }
    // The limiter's pre-gain of the running sound (linear), 1 when idle.
    float preGain() const;
    // The output the sound goes to: the stream's sink while playing, else the
    // device given at creation (absent: the default output).
    std::optional<AudioDeviceId> boundDevice() const;
    const AlarmAudioEngine* twin() const { return m_twin.get(); }

private:
    bool prepare(std::shared_ptr<const AudioBuffer> sound, std::shared_ptr<const AudioBuffer> harsh, bool extraLoud,
                 float startVolume);
    void startFallbackBeep();
    void applyVolume(float volume);

    AudioOutputBackend& m_outputs;
    AlarmSoundBuffers& m_buffers;
    TimerService& m_timers;
    const std::optional<AudioDeviceId> m_device;
    const bool m_mirrors;

    std::shared_ptr<AlarmRenderer> m_renderer;
    std::unique_ptr<AudioStream> m_stream;
    std::unique_ptr<AlarmAudioEngine> m_twin;
    float m_volume = 1.0f;
    bool m_isPlaying = false;
    bool m_layered = false;
    Timer m_rampTimer;
    Timer m_beepTimer;
};

} // namespace quellora
