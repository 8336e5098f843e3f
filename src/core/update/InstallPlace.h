#pragma once

#include <string_view>

namespace quellora::update {

// Whether an install folder's place allows the program to replace itself, by
// its path alone: an absolute, plain path outside the system's and the
// package managers' folders, not inside an AppImage or on removable media.
// Who may write there is for the caller to find out.
bool isReplaceablePlace(std::string_view installFolder, bool runsFromAppImage);

} // namespace quellora::update
