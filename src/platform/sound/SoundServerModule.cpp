#include "platform/sound/SoundServerModule.h"

#include "platform/util/ModulePaths.h"

namespace quellora::platform {

namespace {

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
    const ModuleSymbol found =
        findModuleSymbol(m_modulePaths, "quellora_create_sound_server_link", "no sound server link inside");
    if (found.address) {
        using Factory = SoundServerLink* (*)(const std::string&, ProgramLog);
        m_link.reset(reinterpret_cast<Factory>(found.address)(m_server, &writeToProgramLog));
        if (m_link)
            return m_link.get();
        m_failure = "the sound server module made no link";
    } else {
        m_failure = "the sound server module is missing (" + found.reasons + ")";
    }
    log::failure("loading the sound server module", m_failure);
    return nullptr;
}

} // namespace quellora::platform
