/*
 * Decides from the path text alone, without touching the disk, whether an install folder may be
 * replaced, refusing AppImage runs, malformed paths and system folders.
 */
#include "core/update/InstallPlace.h"

#include "core/update/ArchiveRules.h"

#include <array>

namespace quellora::update {

namespace {

bool isUnder(std::string_view path, std::string_view folder)
{
    // The '/' test matches whole folder names: "/usr/games" is under "/usr", "/usrlocal" is not.
    return path == folder || (path.starts_with(folder) && path.size() > folder.size() && path[folder.size()] == '/');
}

} // namespace

bool isReplaceablePlace(std::string_view installFolder, bool runsFromAppImage)
{
    if (runsFromAppImage || installFolder.size() < 2 || installFolder.front() != '/')
        return false;
    // The leading '/' is cut off because checkEntryPath refuses absolute paths. Its ban on ".."
    // matters here: "/home/../usr" would match no prefix below.
    if (!checkEntryPath(installFolder.substr(1)))
        return false;
    static constexpr std::array systemPlaces = {
        std::string_view("/usr"),   std::string_view("/bin"),  std::string_view("/sbin"),  std::string_view("/lib"),
        std::string_view("/lib64"), std::string_view("/etc"),  std::string_view("/snap"),  std::string_view("/var/lib"),
        std::string_view("/nix"),   std::string_view("/opt"),  std::string_view("/media"), std::string_view("/mnt"),
        std::string_view("/run"),   std::string_view("/proc"), std::string_view("/sys"),   std::string_view("/app"),
        std::string_view("/gnu"),
    };
    for (const auto place : systemPlaces) {
        if (isUnder(installFolder, place))
            return false;
    }
    // An AppImage runs from a mount of its own under the temporary folder.
    return !(installFolder.starts_with("/tmp/.mount_"));
}

} // namespace quellora::update
