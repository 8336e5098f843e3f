#include "platform/companion/MovieModule.h"

#include "platform/sound/LazyAudioDecoder.h"
#include "platform/util/ModulePaths.h"

#include <dlfcn.h>

namespace quellora::platform {

std::vector<std::string> MovieModule::defaultModulePaths()
{
    return modulePaths(LazyAudioDecoder::kModuleName);
}

MovieModule::MovieModule(std::vector<std::string> modulePaths) : m_modulePaths(std::move(modulePaths)) {}

MovieModule::~MovieModule() = default;

Result<MovieTools*> MovieModule::tools()
{
    if (m_tried)
        return m_tools ? Result<MovieTools*>(m_tools.get()) : Result<MovieTools*>(Error{m_failure});
    m_tried = true;
    std::string reasons;
    for (const auto& path : m_modulePaths) {
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* error = ::dlerror();
            reasons += (reasons.empty() ? "" : "; ") + std::string(error ? error : path);
            continue;
        }
        using Factory = MovieTools* (*)();
        auto factory = reinterpret_cast<Factory>(::dlsym(module, "quellora_create_movie_tools"));
        if (!factory) {
            reasons += (reasons.empty() ? "" : "; ") + path + ": no movie encoder inside";
            continue;
        }
        m_tools.reset(factory());
        if (m_tools)
            return m_tools.get();
    }
    m_failure =
        "the movie encoder module is missing (" + (reasons.empty() ? std::string("no place to look") : reasons) + ")";
    return Error{m_failure};
}

} // namespace quellora::platform
