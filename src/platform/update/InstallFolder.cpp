/*
 * Replaces the install folder with a staged tree beside it and clears away what earlier attempts
 * left there. canReplaceInstallFolder() tells whether this may be done at all, swapInstallFolder()
 * makes the change and removeLeftovers() tidies up, sparing at most one staged copy. They share no
 * state in memory: names in the parent folder and the build record inside a tree tell them what a
 * folder is.
 */
#include "platform/update/InstallFolder.h"

#include "core/update/InstallPlace.h"
#include "core/update/UpdateFailure.h"
#include "platform/update/StagedTree.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

namespace quellora::platform {

namespace fs = std::filesystem;

// Removing an entry needs write and search permission on the folder that holds it, so folders
// first gain full owner rights. The walk visits a folder before its contents and can so open one
// that was closed until then. A link is removed as itself, leaving its target alone.
void removeTree(const std::string& path)
{
    std::error_code ignored;
    if (fs::is_symlink(path, ignored)) {
        fs::remove(path, ignored);
        return;
    }
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (auto it = fs::recursive_directory_iterator(path, ignored);
         !ignored && it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        if (!it->is_symlink(ignored) && it->is_directory(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path, ignored);
}

Status swapInstallFolder(const std::string& staged, const std::string& installed)
{
    struct stat info {};
    if (::lstat(staged.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return Status::failure("the staged tree is gone");
    // After the exchange the staged path holds the old tree, so that is what gets removed.
    if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, installed.c_str(), RENAME_EXCHANGE) == 0) {
        removeTree(staged);
        return Status::success();
    }
    // These codes mean that the exchange is not supported here; any other error ends the call with
    // both trees where they were.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return Status::failure(std::string("the exchange failed: ") + std::strerror(errno));
    const fs::path install(installed);
    const auto previous = (install.parent_path() / update::previousName(install.filename().string())).string();
    // A rename cannot land on a folder that has contents, so an older previous tree must go first.
    removeTree(previous);
    if (::rename(installed.c_str(), previous.c_str()) != 0)
        return Status::failure(std::string("the installed tree cannot be moved aside: ") + std::strerror(errno));
    if (::rename(staged.c_str(), installed.c_str()) != 0) {
        // Taken now because the rename back may overwrite errno.
        const std::string reason = std::strerror(errno);
        if (::rename(previous.c_str(), installed.c_str()) != 0)
            return Status::failure("the staged tree cannot be moved in (" + reason
                                   + ") and the installed tree stays at " + previous);
        return Status::failure("the staged tree cannot be moved in: " + reason);
    }
    removeTree(previous);
    return Status::success();
}

bool canReplaceInstallFolder(const std::string& installFolder)
{
    const char* appImage = std::getenv("APPIMAGE");
    if (!update::isReplaceablePlace(installFolder, appImage && *appImage))
        return false;
    const fs::path folder(installFolder);
    const auto parent = folder.parent_path().string();
    struct stat info {};
    if (::lstat(installFolder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    // The swap changes names in the parent, so write access to the install folder alone is not
    // enough.
    if (::access(installFolder.c_str(), W_OK) != 0 || ::access(parent.c_str(), W_OK) != 0)
        return false;
    // Only a folder that a release laid out is the program's own to replace,
    // never a shared prefix such as ~/.local that merely holds bin/dovrel.
    const auto record = readBuildRecord(installFolder);
    if (!record || record->appId != update::ownAppId)
        return false;
    struct statvfs fileSystem {};
    return ::statvfs(parent.c_str(), &fileSystem) == 0 && !(fileSystem.f_flag & ST_RDONLY);
}

namespace {

// The build of a complete staged copy, or none for anything else.
std::optional<std::int64_t> stagedBuild(const fs::path& item, const std::string& stagedPrefix)
{
    std::error_code error;
    // The link test comes before is_directory(), which follows links.
    if (!item.filename().string().starts_with(stagedPrefix) || fs::is_symlink(item, error)
        || !fs::is_directory(item, error) || !fs::is_regular_file(item / update::manifestName, error))
        return std::nullopt;
    const auto record = readBuildRecord(item.string());
    if (!record || record->appId != update::ownAppId)
        return std::nullopt;
    return record->build;
}

} // namespace

// Deletion waits until the scan is over, since the newest copy is known only then. With build 40
// running and staged builds 39, 42 and 41, 42 is kept; a copy of build 40 would go, and of two
// equal builds the first one met stays.
void removeLeftovers(const std::string& installFolder, std::int64_t currentBuild)
{
    const fs::path folder(installFolder);
    const auto name = folder.filename().string();
    const auto prefix = update::leftoverPrefix(name);
    const auto stagedPrefix = update::stagedName(name, "");
    std::vector<fs::path> leftovers;
    std::optional<fs::path> kept;
    std::int64_t keptBuild = currentBuild;
    std::error_code error;
    for (const auto& item : fs::directory_iterator(folder.parent_path(), error)) {
        if (!item.path().filename().string().starts_with(prefix))
            continue;
        leftovers.push_back(item.path());
        if (const auto build = stagedBuild(item.path(), stagedPrefix); build && *build > keptBuild) {
            kept = item.path();
            keptBuild = *build;
        }
    }
    for (const auto& item : leftovers)
        if (item != kept)
            removeTree(item.string());
}

} // namespace quellora::platform
