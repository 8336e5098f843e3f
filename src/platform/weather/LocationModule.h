#pragma once

#include "platform/weather/LocationBackend.h"

#include <memory>
#include <string>
#include <vector>

class QString;

namespace quellora::platform {

// Qt Positioning and its plugins live in a module of their own, loaded on the
// weather's first request for a position: a program with the weather off never
// maps them. The module stays loaded for the rest of the process.
class LocationModule {
public:
    explicit LocationModule(std::vector<std::string> modulePaths = defaultModulePaths());

    // The system's location service, or nothing when there is none or the
    // module cannot be loaded (said once in the log).
    std::unique_ptr<LocationBackend> createBackend(const QString& desktopId);

    static std::vector<std::string> defaultModulePaths();
    static constexpr const char* moduleName = "libquellora_location.so";

private:
    using Create = LocationBackend* (*)(const QString&);

    std::vector<std::string> m_modulePaths;
    Create m_create = nullptr;
    bool m_tried = false;
};

} // namespace quellora::platform
