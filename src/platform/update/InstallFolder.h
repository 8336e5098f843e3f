#pragma once

#include "core/util/Result.h"

#include <cstdint>
#include <string>

namespace quellora::platform {

// Removes a tree the program made, read-only folders included; errors ignored.
void removeTree(const std::string& path);

// Puts the staged tree at the install path and the installed one at the
// staged path in one atomic exchange, so the install path is never empty;
// then removes the old tree. Where the file system cannot exchange, falls
// back to two renames, moving the old tree back when the second fails.
Status swapInstallFolder(const std::string& staged, const std::string& installed);

// Whether the program may replace its own install folder: one the user owns
// and can write, with a writable parent, on a writable file system, not a
// system or package-managed place, not an AppImage or removable-media mount.
bool canReplaceInstallFolder(const std::string& installFolder);

// Removes what an interrupted preparation or swap left beside the install
// folder: unpacked and previous trees, and staged trees, except the one
// staged copy of the newest build above `currentBuild` that is complete (its
// manifest and a build record of this application): a later install may still
// want it, and the swap checks it in full against its notice first.
void removeLeftovers(const std::string& installFolder, std::int64_t currentBuild);

} // namespace quellora::platform
