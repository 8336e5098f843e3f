/*
 * Loads the sound server's module at most once per object and owns the link it creates. link()
 * sets m_tried before loading, so a failure is final: later calls return null without another
 * attempt or log line, and failure() keeps the reason.
 */
#include "platform/sound/SoundServerModule.h"

#include "platform/util/ModulePaths.h"

namespace quellora::platform {

namespace {

// Has the signature of ProgramLog, so its address can be handed to the module.
void writeToProgramLog(const std::string& line, log::Level level)
{
    log::write(line, level);
}

} // namespace

std::vector<std::string> SoundServerModule::defaultModulePaths()
{
    return modulePaths(moduleFileName);
}

SoundServerModule::SoundServerModule(std::string server, std::vector<std::string> modulePaths)
    : m_server(std::move(server)), m_modulePaths(std::move(modulePaths))
{
}

SoundServerModule::~SoundServerModule() = default;

SoundServerLink* SoundServerModule::link()
{
    if (m_tried)
        return m_link.get();
    m_tried = true;
    m_link = createFromModule<decltype(&quellora_create_sound_server_link)>(
        m_modulePaths, "quellora_create_sound_server_link", "sound server", "sound server link", m_failure, m_server,
        &writeToProgramLog);
    if (!m_link)
        log::failure("loading the sound server module", m_failure);
    return m_link.get();
}

} // namespace quellora::platform
