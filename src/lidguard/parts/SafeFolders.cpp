/*
 * Opens and changes files and folders through folder descriptors, so a check made with fstat()
 * holds for the very object used afterwards, whatever happens to its name. A caller first gets a
 * folder from one of the openers and then passes its descriptor to the functions that write, link
 * or remove entries in it. The openers answer a failure with an invalid UniqueFd, which closes
 * whatever was opened on the way. Content reaches a file by one of two routes: a new file renamed
 * over the old name, or a rewrite that keeps the same inode.
 */
#include "SafeFolders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace quellora::lidguard {

namespace {

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool isRootOnlyFolder(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != 0)
        return false;
    const bool othersMayWrite = (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    // Mode 0755 passes and 0775 fails, while 01777 passes because of its sticky bit.
    return !othersMayWrite || (info.st_mode & S_ISVTX) != 0;
}

UniqueFd openChild(int parentFd, const std::string& name, bool create)
{
    UniqueFd child(::openat(parentFd, name.c_str(), folderFlags));
    if (!child.valid() && errno == ENOENT && create) {
        // Another process may make the folder between the failed open and this call, so EEXIST is
        // no failure: the second open takes what is there, still refusing a symbolic link, and the
        // caller checks its owner and mode.
        if (::mkdirat(parentFd, name.c_str(), 0755) != 0 && errno != EEXIST)
            return {};
        child = UniqueFd(::openat(parentFd, name.c_str(), folderFlags));
    }
    return child;
}

// All of `content` from the start of `fd`.
bool writeWhole(int fd, std::string_view content)
{
    for (size_t done = 0; done < content.size();) {
        const ssize_t count = ::pwrite(fd, content.data() + done, content.size() - done, static_cast<off_t>(done));
        if (count < 0 && errno == EINTR)
            continue;
        // A count of 0 is a failure too, since repeating a write that makes no progress might
        // never end.
        if (count <= 0)
            return false;
        done += static_cast<size_t>(count);
    }
    return true;
}

// The user a status file is for may hold a shared lock on it as long as they
// like: the writer waits a moment for readers, never for good.
bool lockForWritingAMoment(int fd)
{
    // Twenty tries with pauses of 5 ms come to about 100 ms. An interrupted try uses up one of
    // them just as a busy lock does; other errors end the wait at once.
    constexpr int attempts = 20;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        timespec pause{0, 5'000'000};
        ::nanosleep(&pause, nullptr);
    }
    return false;
}

bool sameFile(const struct stat& one, const struct stat& other)
{
    // Inode numbers are unique only within one device, so both have to match.
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

} // namespace

UniqueFd openRootFolderChain(std::string_view path, bool create)
{
    if (path.empty() || path.front() != '/')
        return {};
    UniqueFd current(::open("/", folderFlags));
    if (!current.valid() || !isRootOnlyFolder(current.get()))
        return {};
    size_t start = 1;
    // Empty names from doubled or trailing slashes are skipped: "/run//x/" opens "run" and then
    // "x", and "/" alone gives the root folder itself.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string name(path.substr(start, end - start));
        start = end + 1;
        if (name.empty())
            continue;
        // O_NOFOLLOW does not stop "..", which is a real folder, so it is refused by name.
        if (name == "." || name == "..")
            return {};
        UniqueFd child = openChild(current.get(), name, create);
        if (!child.valid() || !isRootOnlyFolder(child.get()))
            return {};
        current = std::move(child);
    }
    return current;
}

UniqueFd openOwnedFolder(int parentFd, const std::string& name, uid_t owner)
{
    // The name must be a single component, because O_NOFOLLOW guards only the last one of a path.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return {};
    UniqueFd folder(::openat(parentFd, name.c_str(), folderFlags));
    struct stat info {};
    if (!folder.valid() || ::fstat(folder.get(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != owner)
        return {};
    return folder;
}

UniqueFd openPrivateRootFolder(int parentFd, const std::string& name)
{
    if (::mkdirat(parentFd, name.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    UniqueFd folder(::openat(parentFd, name.c_str(), folderFlags));
    struct stat info {};
    // An existing folder is checked, not repaired: 0700 passes, but 0750 leaves 050 under the mask
    // and is refused.
    if (!folder.valid() || ::fstat(folder.get(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != 0
        || (info.st_mode & 077) != 0)
        return {};
    return folder;
}

UniqueFd openPrivateFile(int folderFd, const std::string& name, mode_t mode)
{
    // O_NONBLOCK keeps the open from waiting on something other than a regular file before the
    // type is checked. Without O_TRUNC, existing content stays until it is rewritten.
    UniqueFd file(::openat(folderFd, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode));
    struct stat info {};
    // The umask may take bits from the mode given to openat(), and an existing file ignores it, so
    // fchmod() sets it exactly.
    if (!file.valid() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != 0
        || ::fchmod(file.get(), mode) != 0)
        return {};
    return file;
}

bool rewriteInPlace(int fd, std::string_view content)
{
    const bool locked = lockForWritingAMoment(fd);
    // The new bytes go over the old ones before the length is cut, so the file is not emptied in
    // between and no tail of longer old content is left.
    const bool written =
        writeWhole(fd, content) && ::ftruncate(fd, static_cast<off_t>(content.size())) == 0 && ::fsync(fd) == 0;
    if (locked)
        ::flock(fd, LOCK_UN);
    return written;
}

bool linkInto(int sourceFolderFd, const std::string& sourceName, int file, int targetFolderFd, const std::string& name)
{
    struct stat wanted {};
    struct stat present {};
    if (::fstat(file, &wanted) != 0)
        return false;
    // This check is also needed for the rename below: rename() does nothing when both names
    // already belong to one file, which would leave the temporary name behind.
    if (::fstatat(targetFolderFd, name.c_str(), &present, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(present, wanted))
        return true;
    // Linked under a name of its own first, so `name` changes in one step.
    const std::string temporary = "." + name + ".new";
    ::unlinkat(targetFolderFd, temporary.c_str(), 0);
    if (::linkat(sourceFolderFd, sourceName.c_str(), targetFolderFd, temporary.c_str(), 0) != 0)
        return false;
    if (::renameat(targetFolderFd, temporary.c_str(), targetFolderFd, name.c_str()) != 0) {
        ::unlinkat(targetFolderFd, temporary.c_str(), 0);
        return false;
    }
    return true;
}

bool writeFileAtomically(int folderFd, const std::string& name, std::string_view content, mode_t mode)
{
    const std::string temporary = "." + name + ".new";
    ::unlinkat(folderFd, temporary.c_str(), 0);
    // O_EXCL makes the open fail if the name is taken again after the unlink, so the file is
    // certain to be new.
    UniqueFd file(::openat(folderFd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!file.valid())
        return false;
    // The content is synced before the rename, so the final name does not come to stand for data
    // that is not yet stored.
    const bool written = ::fchmod(file.get(), mode) == 0 && writeWhole(file.get(), content) && ::fsync(file.get()) == 0;
    file.reset();
    if (!written || ::renameat(folderFd, temporary.c_str(), folderFd, name.c_str()) != 0) {
        ::unlinkat(folderFd, temporary.c_str(), 0);
        return false;
    }
    return true;
}

bool entryExists(int folderFd, const std::string& name)
{
    struct stat info {};
    return ::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

void removeEntry(int folderFd, const std::string& name)
{
    ::unlinkat(folderFd, name.c_str(), 0);
}

} // namespace quellora::lidguard
