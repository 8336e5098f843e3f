#include "platform/util/ModulePaths.h"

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

std::vector<std::string> modulePaths(std::string_view moduleName)
{
    const std::string folder = programFolder();
    if (folder.empty())
        return {};
    const std::string name(moduleName);
    return {folder + "/../lib/" + name, folder + "/" + QUELLORA_MODULE_DIR_FROM_BIN + "/" + name};
}

ModuleSymbol findModuleSymbol(const std::vector<std::string>& paths, const char* symbol, std::string_view notInside)
{
    ModuleSymbol found;
    const auto because = [&found](const std::string& reason) {
        found.reasons += (found.reasons.empty() ? "" : "; ") + reason;
    };
    for (const auto& path : paths) {
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* error = ::dlerror();
            because(error ? error : path);
            continue;
        }
        found.address = ::dlsym(module, symbol);
        if (found.address)
            return found;
        because(path + ": " + std::string(notInside));
    }
    if (found.reasons.empty())
        found.reasons = "no place to look";
    return found;
}

} // namespace quellora::platform
