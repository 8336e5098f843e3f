#pragma once

#include "core/sound/AudioBuffer.h"
#include "core/sound/AudioSource.h"
#include "core/sound/PeakLimiter.h"

#include <atomic>
#include <cstddef>
#include <memory>

namespace quellora {

// The signal chain of one alarm output: the sound and the optional harsh
// layer, each looping from its first frame, summed, through the peak limiter
// (12 dB pre-gain when extra loud), then scaled by the alarm volume.
//
// Built on the main thread, then rendered by the output's audio thread; the
// only thing the main thread changes afterwards is the volume, which is
// atomic.
class AlarmRenderer final : public AudioSource {
public:
    static constexpr float extraLoudPreGainDb = 12.0f;

    AlarmRenderer(std::shared_ptr<const AudioBuffer> sound, std::shared_ptr<const AudioBuffer> harsh, bool extraLoud,
                  float startVolume);

    // Fills `frames` frames of interleaved stereo.
    void render(float* interleaved, std::size_t frames) override;

    void setVolume(float volume);
    float volume() const { return m_volume.load(std::memory_order_relaxed); }
    bool layered() const { return m_harsh != nullptr; }
    float preGain() const { return m_limiter.preGain(); }
    std::size_t latencyFrames() const { return m_limiter.latencyFrames(); }

private:
    static void addLooped(const AudioBuffer& buffer, std::size_t& position, float* interleaved, std::size_t frames);

    std::shared_ptr<const AudioBuffer> m_sound;
    std::shared_ptr<const AudioBuffer> m_harsh;
    std::size_t m_soundPosition = 0;
    std::size_t m_harshPosition = 0;
    PeakLimiter m_limiter;
    std::atomic<float> m_volume;
};

// The alarm volume always lies within 0...1.
float clampVolume(float volume);

} // namespace quellora
