#include "platform/shell/InstanceLock.h"

#include "core/util/Log.h"
#include "platform/util/FileTrust.h"
#include "platform/util/Folders.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quellora::platform {

namespace {

// Far longer than any socket path: an address holds 108 bytes, and a longer
// path is reached through its folder (LocalSocketAddress).
constexpr std::size_t maxRecordBytes = 4096;

std::string lockErrorText(int error)
{
    return std::generic_category().message(error);
}

// Why the file open as `fd` is not one this user alone could have made, or
// empty.
std::string ownFileRisk(int fd, const std::string& path)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return path + ": " + lockErrorText(errno);
    if (!S_ISREG(info.st_mode))
        return path + " is not a regular file";
    if (info.st_uid != ::geteuid())
        return path + " belongs to another user (uid " + std::to_string(info.st_uid) + ")";
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return path + " is writable by other users";
    return {};
}

// Why the folders above the lock file could have been changed by another
// user, or empty; and that the file checked there is the one open as `fd`.
std::string placeRisk(int fd, const std::string& path)
{
    const FileTrust trust = checkFileTrust(path);
    if (!trust.trusted())
        return trust.risk;
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) != 0 || ::stat(trust.realPath.c_str(), &named) != 0 || opened.st_dev != named.st_dev
        || opened.st_ino != named.st_ino)
        return path + " was replaced while it was checked";
    return {};
}

} // namespace

InstanceLock::InstanceLock(std::string path) : m_path(std::move(path)) {}

InstanceLock::~InstanceLock()
{
    release();
}

void InstanceLock::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

InstanceLock::Claim InstanceLock::take()
{
    release();
    m_failure.clear();
    const auto fail = [this](std::string reason) {
        m_failure = std::move(reason);
        release();
        return Claim::failed;
    };
    const auto slash = m_path.rfind('/');
    if (m_path.empty() || m_path.front() != '/' || slash == std::string::npos || slash + 1 == m_path.size())
        return fail(m_path + ": not a usable path for the lock");
    if (slash > 0) {
        if (auto made = makeFolders(m_path.substr(0, slash)); !made)
            return fail(made.message());
    }
    // No link is followed and nothing waits: a FIFO or a device planted in
    // the file's place is refused below, not opened into.
    m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600);
    if (m_fd < 0)
        return fail("could not open " + m_path + ": " + lockErrorText(errno));
    if (auto risk = ownFileRisk(m_fd, m_path); !risk.empty())
        return fail(risk);
    if (auto risk = placeRisk(m_fd, m_path); !risk.empty())
        return fail(risk);
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            release();
            return Claim::heldElsewhere;
        }
        return fail("could not lock " + m_path + ": " + lockErrorText(error));
    }
    // Whatever an earlier holder recorded is no longer true.
    recordSocket({});
    return Claim::taken;
}

void InstanceLock::recordSocket(const std::string& socketPath)
{
    if (m_fd < 0)
        return;
    const std::string line = socketPath.empty() ? std::string() : socketPath + "\n";
    if (::ftruncate(m_fd, 0) != 0
        || (!line.empty() && ::pwrite(m_fd, line.data(), line.size(), 0) != static_cast<ssize_t>(line.size()))) {
        // Launches then look for the socket where their own environment says.
        log::failure("single-instance lock", "could not note the socket in " + m_path + ": " + lockErrorText(errno));
    }
}

std::optional<std::string> InstanceLock::recordedSocket() const
{
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    std::string text;
    if (ownFileRisk(fd, m_path).empty()) {
        char buffer[maxRecordBytes + 1];
        const auto got = ::pread(fd, buffer, sizeof(buffer), 0);
        if (got > 0)
            text.assign(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    // One whole line naming a place: a holder still writing it, or nothing
    // written, is no record.
    if (text.size() < 2 || text.size() > maxRecordBytes || text.front() != '/' || text.back() != '\n')
        return std::nullopt;
    text.pop_back();
    if (text.find('\n') != std::string::npos || text.find('\0') != std::string::npos)
        return std::nullopt;
    return text;
}

} // namespace quellora::platform
