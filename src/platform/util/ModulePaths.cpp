#include "platform/util/ModulePaths.h"

#include "core/util/Log.h"
#include "platform/util/FileTrust.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#ifndef QUELLORA_MODULE_DIR_FROM_BIN
#define QUELLORA_MODULE_DIR_FROM_BIN "../lib/dovrel"
#endif
#ifndef QUELLORA_BUILD_TREE_MARKER
#define QUELLORA_BUILD_TREE_MARKER "quellora-build-tree"
#define QUELLORA_BUILD_TREE_LIB_FROM_BIN "../lib"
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

std::string realFolder(const std::string& folder)
{
    char resolved[PATH_MAX];
    return ::realpath(folder.c_str(), resolved) ? std::string(resolved) : folder;
}

// The build marks its bin/ with a file of its own; an installed program's
// folder has none. Only a marker that nobody else could have put there counts.
bool isBuildTreeFolder(const std::string& folder)
{
    const FileTrust marker = checkFileTrust(folder + "/" + QUELLORA_BUILD_TREE_MARKER);
    if (marker.realPath.empty())
        return false;
    if (!marker.risk.empty()) {
        log::failure("taking " + folder + " for the build tree", marker.risk);
        return false;
    }
    return true;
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
    // Where the program really is: a link on the way, whoever made it, leads
    // to no other module folder.
    const std::string folder = realFolder(programFolder);
    // The build tree's own programs, tests and benchmarks run from its bin/.
    if (isBuildTreeFolder(folder))
        return {realFolder(folder + "/" + QUELLORA_BUILD_TREE_LIB_FROM_BIN) + "/" + name};
    // Installed, <bin>/../lib/ is a folder other software shares: a library
    // of the same name there is none of ours.
    return {folder + "/" + QUELLORA_MODULE_DIR_FROM_BIN + "/" + name};
}

ModuleSymbol findModuleSymbol(const std::vector<std::string>& paths, const char* symbol, std::string_view notInside)
{
    ModuleSymbol found;
    const auto because = [&found](const std::string& reason) {
        found.reasons += (found.reasons.empty() ? "" : "; ") + reason;
    };
    for (const auto& path : paths) {
        // The module's code runs as this user: only a file nobody else could
        // have put or changed is loaded, and by the path that was checked,
        // which holds no link and no folder where another user could swap the
        // file between the check and the load.
        const FileTrust trust = checkFileTrust(path);
        if (trust.realPath.empty()) {
            because(trust.risk);
            continue;
        }
        if (!trust.risk.empty()) {
            log::failure("loading the module " + path, "it is refused: " + trust.risk);
            because("refused, " + trust.risk);
            continue;
        }
        void* module = ::dlopen(trust.realPath.c_str(), RTLD_NOW | RTLD_LOCAL);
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
