/*
 * Mixes an alarm's looping layers into interleaved stereo, limits the sum and scales it by the
 * volume. Each layer's read position lasts between render() calls, so a loop continues where the
 * last block ended.
 */
#include "core/sound/AlarmRenderer.h"

#include <algorithm>
#include <cmath>

namespace quellora {

float clampVolume(float volume)
{
    // std::clamp would let NaN through, since comparisons with it are false.
    if (std::isnan(volume))
        return 0.0f;
    return std::clamp(volume, 0.0f, 1.0f);
}

AlarmRenderer::AlarmRenderer(std::shared_ptr<const AudioBuffer> sound, std::shared_ptr<const AudioBuffer> harsh,
                             bool extraLoud, float startVolume)
    : m_sound(std::move(sound))
    , m_harsh(std::move(harsh))
    , m_limiter(PeakLimiter::Parameters{extraLoud ? extraLoudPreGainDb : 0.0f, 0.002, 0.05})
    , m_volume(clampVolume(startVolume))
{
    if (m_harsh && m_harsh->empty())
        m_harsh.reset();
}

void AlarmRenderer::setVolume(float volume)
{
    m_volume.store(clampVolume(volume), std::memory_order_relaxed);
}

void AlarmRenderer::addLooped(const AudioBuffer& buffer, std::size_t& position, float* interleaved, std::size_t frames)
{
    const std::size_t length = buffer.frames();
    if (length == 0)
        return;
    const float* left = buffer.left.data();
    const float* right = buffer.right.data();
    std::size_t done = 0;
    while (done < frames) {
        // With length 5, position 3 and 4 frames wanted, the first run adds 2 frames and wraps to
        // 0; the second adds 2 and leaves position 2.
        const std::size_t run = std::min(frames - done, length - position);
        float* out = interleaved + 2 * done;
        for (std::size_t i = 0; i < run; ++i) {
            out[2 * i] += left[position + i];
            out[2 * i + 1] += right[position + i];
        }
        done += run;
        position = (position + run) % length;
    }
}

void AlarmRenderer::render(float* interleaved, std::size_t frames)
{
    // addLooped() adds to what is there, so the block must start at zero.
    std::fill(interleaved, interleaved + 2 * frames, 0.0f);
    if (m_sound)
        addLooped(*m_sound, m_soundPosition, interleaved, frames);
    if (m_harsh)
        addLooped(*m_harsh, m_harshPosition, interleaved, frames);
    m_limiter.process(interleaved, frames);
    // Read once, so the whole block gets one volume.
    const float volume = m_volume.load(std::memory_order_relaxed);
    for (std::size_t i = 0; i < 2 * frames; ++i)
        interleaved[i] *= volume;
}

} // namespace quellora
