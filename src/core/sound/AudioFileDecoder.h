#pragma once

#include "core/sound/AudioBuffer.h"
#include "core/util/Result.h"

#include <cstdint>
#include <string>

namespace quellora {

// Reads sound files of any format the platform's decoder knows.
class AudioFileDecoder {
public:
    struct Info {
        std::int64_t frames = 0; // decoded frames at the file's own rate
        double sampleRate = 0.0;
    };

    virtual ~AudioFileDecoder() = default;
    // Decodes the file once to learn its true length, stopping a little past
    // the longest stored sound (so a longer file reports some length beyond
    // that limit, not its whole length); fails when it is not audio the
    // decoder can read.
    virtual Result<Info> probe(const std::string& path) = 0;
    // The whole file at 44.1 kHz, two channels.
    virtual Result<AudioBuffer> decode(const std::string& path) = 0;
};

} // namespace quellora
