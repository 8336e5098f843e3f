#pragma once

#include "core/sound/AudioFileDecoder.h"

namespace quellora::platform {

// Any audio FFmpeg reads: the first audio stream of the file, decoded whole.
class FfmpegAudioDecoder final : public AudioFileDecoder {
public:
    FfmpegAudioDecoder();
    Result<Info> probe(const std::string& path) override;
    Result<AudioBuffer> decode(const std::string& path) override;
};

} // namespace quellora::platform
