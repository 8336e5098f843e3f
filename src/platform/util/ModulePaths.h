#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quellora::platform {

// Where a module the program loads late may be, first found wins: beside the
// program in the build tree's lib/ and in the installed module folder.
std::vector<std::string> modulePaths(std::string_view moduleName);

} // namespace quellora::platform
