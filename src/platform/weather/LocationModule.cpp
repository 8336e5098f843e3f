/*
 * Looks up the location module's create function by name on the first createBackend call and uses
 * it for each backend asked for.
 */
#include "platform/weather/LocationModule.h"

#include "core/util/Log.h"
#include "platform/util/ModulePaths.h"

namespace quellora::platform {

LocationModule::LocationModule(std::vector<std::string> modulePaths) : m_modulePaths(std::move(modulePaths)) {}

std::vector<std::string> LocationModule::defaultModulePaths()
{
    return modulePaths(moduleName);
}

std::unique_ptr<LocationBackend> LocationModule::createBackend(const QString& desktopId)
{
    if (!m_tried) {
        // Set before the lookup, so a failed one is neither repeated nor logged again by this
        // object.
        m_tried = true;
        const ModuleSymbol found =
            findModuleSymbol(m_modulePaths, "quellora_create_location_backend", "no location backend inside");
        // The address carries no type, so Create must match the signature declared in
        // LocationBackend.h.
        m_create = reinterpret_cast<Create>(found.address);
        if (!m_create)
            log::failure("loading the location service", "the location module is missing (" + found.reasons + ")");
    }
    return std::unique_ptr<LocationBackend>(m_create ? m_create(desktopId) : nullptr);
}

} // namespace quellora::platform
