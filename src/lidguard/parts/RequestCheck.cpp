/*
 * Decides whether a user's request counts right now, and deletes it on demand. checkRequest()
 * works inwards, from the folder to the directory entry, the opened file's attributes, its
 * content, the process it names and last its heartbeat, and returns the verdict of the first test
 * that fails. Later tests rely on earlier ones, so their order matters. Each call opens the user's
 * folder anew and reaches the file through that descriptor, not through a full path.
 */
#include "RequestCheck.h"

#include "RequestRecord.h"
#include "SafeFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace quellora::lidguard {

namespace {

// In seconds. A heartbeat exactly 8 s old or exactly 5 s ahead still passes, since only values
// beyond the bounds are refused.
constexpr double maxAge = 8.0;
constexpr double maxAhead = 5.0;

// Reads at most `limit` + 1 bytes, so an oversize file shows as such.
std::optional<std::string> readLimited(int fd, std::size_t limit)
{
    std::string content(limit + 1, '\0');
    std::size_t done = 0;
    // read() may return less than asked for, so it is repeated until the buffer is full or the
    // file ends.
    while (done < content.size()) {
        const ssize_t count = ::read(fd, content.data() + done, content.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            break;
        done += static_cast<std::size_t>(count);
    }
    content.resize(done);
    return content;
}

} // namespace

UniqueFd openUserFolder(const RequestLocation& location)
{
    UniqueFd requests = openRootFolderChain(location.base + "/requests", false);
    if (!requests.valid())
        return {};
    return openOwnedFolder(requests.get(), location.userFolderName(), location.uid);
}

std::optional<uid_t> processRealUid(pid_t pid)
{
    if (pid < 1)
        return std::nullopt;
    const std::string path = "/proc/" + std::to_string(pid) + "/status";
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!file.valid())
        return std::nullopt;
    const std::optional<std::string> status = readLimited(file.get(), 16384);
    if (!status)
        return std::nullopt;
    // "Uid:\t<real>\t<effective>\t<saved>\t<filesystem>"
    const std::size_t line = status->find("\nUid:\t");
    // The line feed in the search text pins "Uid:" to the start of a line, and the 6 skipped below
    // are the characters of that search text.
    if (line == std::string::npos)
        return std::nullopt;
    const char* digits = status->c_str() + line + 6;
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(digits, &end, 10);
    // For "1000\t1000" strtoul() stops at the tab with 1000. The tab is required, and a value that
    // would not fit uid_t is refused before the cast could shorten it.
    if (errno != 0 || end == digits || *end != '\t' || value > static_cast<uid_t>(-1))
        return std::nullopt;
    return static_cast<uid_t>(value);
}

RequestCheck checkRequest(const RequestLocation& location, double now)
{
    const UniqueFd folder = openUserFolder(location);
    if (!folder.valid())
        return {RequestVerdict::noFolder, {}};

    // Looked at before opening, so a pipe or device is never opened at all;
    // the descriptor's own attributes are what count after that.
    struct stat entry {};
    if (::fstatat(folder.get(), RequestLocation::fileName, &entry, AT_SYMLINK_NOFOLLOW) != 0)
        return {RequestVerdict::missing, {}};
    if (!S_ISREG(entry.st_mode))
        return {RequestVerdict::notRegular, {}};
    // The entry may have been swapped since fstatat(): O_NOFOLLOW refuses a link, and O_NONBLOCK
    // keeps a pipe from holding the helper up.
    const UniqueFd file(
        ::openat(folder.get(), RequestLocation::fileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid())
        return {errno == ENOENT ? RequestVerdict::missing : RequestVerdict::notRegular, {}};
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        return {RequestVerdict::unreadable, {}};
    if (!S_ISREG(info.st_mode))
        return {RequestVerdict::notRegular, {}};
    if (info.st_uid != location.uid)
        return {RequestVerdict::wrongOwner, {}};
    // A count of 0, from a file deleted after it was opened, is turned down here as well.
    if (info.st_nlink != 1)
        return {RequestVerdict::linked, {}};
    if (info.st_size < 0 || static_cast<std::size_t>(info.st_size) > maxRequestBytes)
        return {RequestVerdict::oversize, {}};

    const std::optional<std::string> content = readLimited(file.get(), maxRequestBytes);
    if (!content)
        return {RequestVerdict::unreadable, {}};
    // The file may have grown since fstat(), so the bytes actually read are measured too.
    if (content->size() > maxRequestBytes)
        return {RequestVerdict::oversize, {}};
    const std::optional<RequestRecord> record = parseRequestRecord(*content);
    if (!record)
        return {RequestVerdict::malformed, {}};
    if (record->uid != info.st_uid)
        return {RequestVerdict::uidMismatch, {}};
    // The process's /proc entry is proof enough that it exists: signal 0 would
    // need CAP_KILL, which the service does not keep.
    if (record->pid < 2 || processRealUid(record->pid) != std::optional<uid_t>(location.uid))
        return {RequestVerdict::foreignPid, {}};
    // With `now` at 1000, a heartbeat of 993 gives 7 and is valid, 991 gives 9 and is stale, and
    // 1006 gives -6 and is ahead.
    const double age = now - record->heartbeat;
    if (age > maxAge)
        return {RequestVerdict::stale, {}};
    if (age < -maxAhead)
        return {RequestVerdict::ahead, {}};
    return {RequestVerdict::valid, record->sessionID};
}

void deleteRequest(const RequestLocation& location)
{
    const UniqueFd folder = openUserFolder(location);
    if (folder.valid())
        removeEntry(folder.get(), RequestLocation::fileName);
}

} // namespace quellora::lidguard
