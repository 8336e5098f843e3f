#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace quellora::platform {

// Where a module the program loads late may be: the installed program's own
// module folder, or the build tree's lib/ for a program that runs from the
// build tree's bin/, which the build marks with a file "quellora-build-tree"
// (a file, not a link) that only this user or root may own and change.
std::vector<std::string> modulePaths(std::string_view moduleName);
// The same for a program in `programFolder`, its links resolved first.
std::vector<std::string> modulePathsFrom(const std::string& programFolder, std::string_view moduleName);

// A symbol of the first module among `paths` that loads and has it, or null
// with `reasons` saying, path by path, why none did. A module another user
// could have placed or changed, or a link in a module's place (FileTrust), is
// refused with a log line and not opened. A module once opened stays loaded
// for the life of the program.
struct ModuleSymbol {
    void* address = nullptr;
    std::string reasons;
};
ModuleSymbol findModuleSymbol(const std::vector<std::string>& paths, const char* symbol, std::string_view notInside);

// What the factory `symbol` (of type `Factory`) of the first module among
// `paths` that has it makes of `arguments`, owned by the caller; or nothing,
// with `failure` saying why: "the <module> module is missing (<reasons>)" or
// "the <module> module made no <object>".
template <typename Factory, typename... Arguments>
auto createFromModule(const std::vector<std::string>& paths, const char* symbol, const std::string& module,
                      const std::string& object, std::string& failure, Arguments&&... arguments)
{
    using Object = std::remove_pointer_t<std::invoke_result_t<Factory, Arguments...>>;
    std::unique_ptr<Object> made;
    const ModuleSymbol found = findModuleSymbol(paths, symbol, "no " + object + " inside");
    if (!found.address) {
        failure = "the " + module + " module is missing (" + found.reasons + ")";
        return made;
    }
    made.reset(reinterpret_cast<Factory>(found.address)(std::forward<Arguments>(arguments)...));
    if (!made)
        failure = "the " + module + " module made no " + object;
    return made;
}

} // namespace quellora::platform
