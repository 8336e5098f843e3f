#include "SafeFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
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
    return !othersMayWrite || (info.st_mode & S_ISVTX) != 0;
}

UniqueFd openChild(int parentFd, const std::string& name, bool create)
{
    UniqueFd child(::openat(parentFd, name.c_str(), folderFlags));
    if (!child.valid() && errno == ENOENT && create) {
        if (::mkdirat(parentFd, name.c_str(), 0755) != 0 && errno != EEXIST)
            return {};
        child = UniqueFd(::openat(parentFd, name.c_str(), folderFlags));
    }
    return child;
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
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string name(path.substr(start, end - start));
        start = end + 1;
        if (name.empty())
            continue;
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
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return {};
    UniqueFd folder(::openat(parentFd, name.c_str(), folderFlags));
    struct stat info {};
    if (!folder.valid() || ::fstat(folder.get(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != owner)
        return {};
    return folder;
}

bool writeFileAtomically(int folderFd, const std::string& name, std::string_view content, mode_t mode)
{
    const std::string temporary = "." + name + ".new";
    ::unlinkat(folderFd, temporary.c_str(), 0);
    UniqueFd file(::openat(folderFd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!file.valid())
        return false;
    bool written = ::fchmod(file.get(), mode) == 0;
    for (size_t done = 0; written && done < content.size();) {
        const ssize_t count = ::write(file.get(), content.data() + done, content.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        written = count > 0;
        if (written)
            done += static_cast<size_t>(count);
    }
    written = written && ::fsync(file.get()) == 0;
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
