/*
 * Loads the movie tools on the first request, remembers the outcome either way, and lends callers
 * a pointer that stays valid only while this object lives.
 */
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
    // A failed load is remembered too: later calls repeat the first failure's text instead of
    // trying the module again.
    if (m_tried)
        return m_tools ? Result<MovieTools*>(m_tools.get()) : Result<MovieTools*>(Error{m_failure});
    m_tried = true;
    m_tools = createFromModule<decltype(&quellora_create_movie_tools)>(
        m_modulePaths, "quellora_create_movie_tools", "movie encoder", "movie encoder", m_failure);
    return m_tools ? Result<MovieTools*>(m_tools.get()) : Result<MovieTools*>(Error{m_failure});
}

} // namespace quellora::platform
