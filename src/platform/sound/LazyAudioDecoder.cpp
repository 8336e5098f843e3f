/*
 * Forwards decoding to a decoder created from a separate module on first use. Both reads go
 * through decoder(), which tries to load just once and remembers the outcome, so a failed load
 * gives the same stored reason for every later file.
 */
#include "platform/sound/LazyAudioDecoder.h"

#include "core/util/Log.h"

#include "platform/util/ModulePaths.h"

namespace quellora::platform {

std::vector<std::string> LazyAudioDecoder::defaultModulePaths()
{
    return modulePaths(moduleFileName);
}

LazyAudioDecoder::LazyAudioDecoder(std::vector<std::string> modulePaths) : m_modulePaths(std::move(modulePaths)) {}

// The module stays loaded for the life of the process: FFmpeg does not
// expect to be unloaded.
LazyAudioDecoder::~LazyAudioDecoder() = default;

AudioFileDecoder* LazyAudioDecoder::decoder()
{
    // Tested by flag rather than by pointer, so a missing module is not searched for and logged
    // again on each read.
    if (m_tried)
        return m_decoder.get();
    m_tried = true;
    m_decoder = createFromModule<decltype(&quellora_create_ffmpeg_decoder)>(
        m_modulePaths, "quellora_create_ffmpeg_decoder", "sound decoder", "decoder", m_failure);
    if (!m_decoder)
        log::failure("loading the sound decoder", m_failure);
    return m_decoder.get();
}

Result<AudioFileDecoder::Info> LazyAudioDecoder::probe(const std::string& path)
{
    if (auto* real = decoder())
        return real->probe(path);
    // Filled by the failed load in decoder(), which must therefore run first.
    return Result<Info>::failure(m_failure);
}

Result<AudioBuffer> LazyAudioDecoder::decode(const std::string& path)
{
    if (auto* real = decoder())
        return real->decode(path);
    return Result<AudioBuffer>::failure(m_failure);
}

} // namespace quellora::platform
