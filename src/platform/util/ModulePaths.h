#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quellora::platform {

// Where a module the program loads late may be: the installed program's own
// module folder, or the build tree's lib/ for a program that runs from the
// build tree's bin/.
std::vector<std::string> modulePaths(std::string_view moduleName);
// The same for a program in `programFolder`.
std::vector<std::string> modulePathsFrom(const std::string& programFolder, std::string_view moduleName);

// A symbol of the first module among `paths` that loads and has it, or null
// with `reasons` saying, path by path, why none did. A module once opened
// stays loaded for the life of the program.
struct ModuleSymbol {
    void* address = nullptr;
    std::string reasons;
};
ModuleSymbol findModuleSymbol(const std::vector<std::string>& paths, const char* symbol, std::string_view notInside);

} // namespace quellora::platform
