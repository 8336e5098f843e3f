#include "platform/companion/MovieModule.h"

#include "platform/sound/LazyAudioDecoder.h"
#include "platform/util/ModulePaths.h"

namespace quellora::platform {

std::vector<std::string> MovieModule::defaultModulePaths()
{
    return modulePaths(LazyAudioDecoder::moduleFileName);
}

MovieModule::MovieModule(std::vector<std::string> modulePaths) : m_modulePaths(std::move(modulePaths)) {}

MovieModule::~MovieModule() = default;

Result<MovieTools*> MovieModule::tools()
{
    if (m_tried)
        return m_tools ? Result<MovieTools*>(m_tools.get()) : Result<MovieTools*>(Error{m_failure});
    m_tried = true;
    const ModuleSymbol found =
        findModuleSymbol(m_modulePaths, "quellora_create_movie_tools", "no movie encoder inside");
    if (found.address) {
        using Factory = MovieTools* (*)();
        m_tools.reset(reinterpret_cast<Factory>(found.address)());
        if (m_tools)
            return m_tools.get();
        m_failure = "the movie encoder module made no encoder";
        return Error{m_failure};
    }
    m_failure = "the movie encoder module is missing (" + found.reasons + ")";
    return Error{m_failure};
}

} // namespace quellora::platform
