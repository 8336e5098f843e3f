#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quellora::platform {

// Where a module the program loads late may be, first found wins: beside the
// program in the build tree's lib/ and in the installed module folder.
std::vector<std::string> modulePaths(std::string_view moduleName);

// A symbol of the first module among `paths` that loads and has it, or null
// with `reasons` saying, path by path, why none did. A module once opened
// stays loaded for the life of the program.
struct ModuleSymbol {
    void* address = nullptr;
    std::string reasons;
};
ModuleSymbol findModuleSymbol(const std::vector<std::string>& paths, const char* symbol, std::string_view notInside);

} // namespace quellora::platform
