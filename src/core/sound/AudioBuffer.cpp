/*
 * Copies one mono list into both channels, refusing an empty list or one whose length exceeds 32
 * bits.
 */
#include "core/sound/AudioBuffer.h"

#include <cstdint>
#include <limits>

namespace quellora {

std::optional<AudioBuffer> AudioBuffer::fromMono(const std::vector<float>& samples)
{
    if (samples.empty() || samples.size() > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return AudioBuffer{samples, samples};
}

} // namespace quellora
