#include "platform/sound/LazyAudioDecoder.h"

#include "core/util/Log.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#ifndef QUELLORA_MODULE_DIR_FROM_BIN
#define QUELLORA_MODULE_DIR_FROM_BIN "../lib/dovrel"
#endif

namespace quellora::platform {

namespace {

std::string programFolder()
{
    char path[PATH_MAX];
    const auto length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return {};
    std::string program(path, static_cast<std::size_t>(length));
    return program.substr(0, program.rfind('/'));
}

} // namespace

std::vector<std::string> LazyAudioDecoder::defaultModulePaths()
{
    const std::string folder = programFolder();
    if (folder.empty())
        return {};
    return {folder + "/../lib/" + kModuleName, folder + "/" + QUELLORA_MODULE_DIR_FROM_BIN + "/" + kModuleName};
}

LazyAudioDecoder::LazyAudioDecoder(std::vector<std::string> modulePaths) : m_modulePaths(std::move(modulePaths)) {}

// The module stays loaded for the life of the process: FFmpeg does not
// expect to be unloaded.
LazyAudioDecoder::~LazyAudioDecoder() = default;

AudioFileDecoder* LazyAudioDecoder::decoder()
{
    if (m_tried)
        return m_decoder.get();
    m_tried = true;
    std::string reasons;
    for (const auto& path : m_modulePaths) {
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* error = ::dlerror();
            reasons += (reasons.empty() ? "" : "; ") + std::string(error ? error : path);
            continue;
        }
        using Factory = AudioFileDecoder* (*)();
        auto factory = reinterpret_cast<Factory>(::dlsym(module, "quellora_create_ffmpeg_decoder"));
        if (!factory) {
            reasons += (reasons.empty() ? "" : "; ") + path + ": no decoder inside";
            continue;
        }
        m_decoder.reset(factory());
        if (m_decoder)
            return m_decoder.get();
    }
    m_failure = "the sound decoder module is missing (" + reasons + ")";
    log::failure("loading the sound decoder", m_failure);
    return nullptr;
}

Result<AudioFileDecoder::Info> LazyAudioDecoder::probe(const std::string& path)
{
    if (auto* real = decoder())
        return real->probe(path);
    return Result<Info>::failure(m_failure);
}

Result<AudioBuffer> LazyAudioDecoder::decode(const std::string& path)
{
    if (auto* real = decoder())
        return real->decode(path);
    return Result<AudioBuffer>::failure(m_failure);
}

} // namespace quellora::platform
