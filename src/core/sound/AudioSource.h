#pragma once

#include "core/sound/AudioBuffer.h"

#include <atomic>
#include <cstddef>
#include <memory>

namespace quellora {

// Something an output stream pulls interleaved stereo frames from, on the
// output's own audio thread.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    virtual void render(float* interleaved, std::size_t frames) = 0;
};

// Plays a buffer once from a given frame, at a fixed volume, then silence.
class OneShotSource final : public AudioSource {
public:
    OneShotSource(std::shared_ptr<const AudioBuffer> buffer, float volume, std::size_t firstFrame = 0);
    void render(float* interleaved, std::size_t frames) override;
    // Every frame has been handed out (safe to ask from any thread).
    bool finished() const { return m_finished.load(std::memory_order_acquire); }

private:
    std::shared_ptr<const AudioBuffer> m_buffer;
    float m_volume;
    std::size_t m_position;
    std::atomic<bool> m_finished{false};
};

} // namespace quellora
