#pragma once

#include "core/sound/AudioFileDecoder.h"

#include <memory>
#include <string>
#include <vector>

// The module's one entry point: a new FFmpeg decoder, owned by the caller.
extern "C" quellora::AudioFileDecoder* quellora_create_ffmpeg_decoder();

namespace quellora::platform {

// The FFmpeg decoder, loaded from its module on the first file to read. A
// program that never decodes a file never maps FFmpeg. Without the module
// every read fails with a plain reason (the caller falls back as for any
// unreadable file).
class LazyAudioDecoder final : public AudioFileDecoder {
public:
    // Where to look for the module, first found wins.
    explicit LazyAudioDecoder(std::vector<std::string> modulePaths = defaultModulePaths());
    ~LazyAudioDecoder() override;

    Result<Info> probe(const std::string& path) override;
    Result<AudioBuffer> decode(const std::string& path) override;

    bool loaded() const { return m_decoder != nullptr; }

    // Beside the program: the build tree's lib/ and the installed module folder.
    static std::vector<std::string> defaultModulePaths();
    static constexpr const char* moduleFileName = "libquellora_ffmpeg.so";

private:
    AudioFileDecoder* decoder();

    std::vector<std::string> m_modulePaths;
    std::unique_ptr<AudioFileDecoder> m_decoder;
    std::string m_failure;
    bool m_tried = false;
};

} // namespace quellora::platform
