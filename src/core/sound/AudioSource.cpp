/*
 * Copies a stereo buffer into interleaved frames, advancing its position on each call, and raises
 * an atomic flag at the end so another thread can poll it.
 */
#include "core/sound/AudioSource.h"

#include <algorithm>

namespace quellora {

OneShotSource::OneShotSource(std::shared_ptr<const AudioBuffer> buffer, float volume, std::size_t firstFrame)
    : m_buffer(std::move(buffer)), m_volume(volume), m_position(firstFrame)
{
}

void OneShotSource::render(float* interleaved, std::size_t frames)
{
    std::fill(interleaved, interleaved + 2 * frames, 0.0f);
    const std::size_t length = m_buffer ? m_buffer->frames() : 0;
    // With 100 frames left and 256 requested, 100 are copied and 156 stay zero; a null buffer
    // gives 0 and finishes at once.
    const std::size_t run = m_position < length ? std::min(frames, length - m_position) : 0;
    for (std::size_t i = 0; i < run; ++i) {
        interleaved[2 * i] = m_buffer->left[m_position + i] * m_volume;
        interleaved[2 * i + 1] = m_buffer->right[m_position + i] * m_volume;
    }
    m_position += run;
    if (m_position >= length)
        m_finished.store(true, std::memory_order_release);
}

} // namespace quellora
