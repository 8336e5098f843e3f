#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace quellora {

// The one sample format of the sound pipeline: 44.1 kHz, two deinterleaved
// channels of 32-bit float.
inline constexpr int sampleRateHz = 44100;
inline constexpr double sampleRateD = 44100.0;

struct AudioBuffer {
    std::vector<float> left;
    std::vector<float> right;

    std::size_t frames() const { return left.size(); }
    bool empty() const { return left.empty(); }

    // The same mono samples in both channels; nothing for an empty list, which
    // could not loop.
    static std::optional<AudioBuffer> fromMono(const std::vector<float>& samples);
};

} // namespace quellora
