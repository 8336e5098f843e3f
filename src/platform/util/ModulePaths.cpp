#include "platform/util/ModulePaths.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#ifndef QUELLORA_MODULE_DIR_FROM_BIN
#define QUELLORA_MODULE_DIR_FROM_BIN "../lib/dovrel"
#endif
#ifndef QUELLORA_BUILD_TREE_BIN
#define QUELLORA_BUILD_TREE_BIN ""
#define QUELLORA_BUILD_TREE_LIB ""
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

// Both as the kernel resolves them, so that a link on the way does not matter.
bool sameFolder(const std::string& one, const char* other)
{
    char resolvedOne[PATH_MAX];
    char resolvedOther[PATH_MAX];
    return ::realpath(one.c_str(), resolvedOne) && ::realpath(other, resolvedOther)
           && std::string_view(resolvedOne) == std::string_view(resolvedOther);
}

} // namespace

std::vector<std::string> modulePaths(std::string_view moduleName)
{
    return modulePathsFrom(programFolder(), moduleName);
}

std::vector<std::string> modulePathsFrom(const std::string& programFolder, std::string_view moduleName)
{
    if (programFolder.empty())
        return {};
    const std::string name(moduleName);
    // The build tree's own programs, tests and benchmarks run from its bin/.
    if (sameFolder(programFolder, QUELLORA_BUILD_TREE_BIN))
        return {std::string(QUELLORA_BUILD_TREE_LIB) + "/" + name};
    // Installed, <bin>/../lib/ is a folder other software shares: a library
    // of the same name there is none of ours.
    return {programFolder + "/" + QUELLORA_MODULE_DIR_FROM_BIN + "/" + name};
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
