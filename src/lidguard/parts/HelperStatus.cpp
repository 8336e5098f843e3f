/*
 * Turns the helper's state into five "key=value" lines and stores them in one file per user, which
 * is then linked into that user's request folder. writeHelperStatus() opens the private folder,
 * then the file inside it, and only then formats, rewrites and links, so each step builds on a
 * descriptor the step before it obtained. The process id and the boot id are looked up at each
 * write.
 */
#include "HelperStatus.h"

#include "SafeFolders.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace quellora::lidguard {

namespace {

const char* stateName(HelperState state)
{
    switch (state) {
    case HelperState::holding:
        return "holding";
    case HelperState::stopped:
        return "stopped";
    case HelperState::failed:
        return "failed";
    }
    // Reached only by a value outside the enumeration. Having no default label lets the compiler
    // warn about a state that lacks a name.
    return "failed";
}

const char* reasonName(HelperReason reason)
{
    switch (reason) {
    case HelperReason::request:
        return "request";
    case HelperReason::noRequest:
        return "no-request";
    case HelperReason::lowBattery:
        return "low-battery";
    case HelperReason::tooHot:
        return "too-hot";
    case HelperReason::terminated:
        return "terminated";
    case HelperReason::lockFailed:
        return "lock-failed";
    }
    return "lock-failed";
}

// The 36 characters of the kernel's boot id; empty when it cannot be read.
std::string currentBootId()
{
    const int fd = ::open("/proc/sys/kernel/random/boot_id", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    // Room for the id alone: the line feed after it stays unread, and a shorter read counts as no
    // id.
    char text[36];
    const ssize_t count = ::read(fd, text, sizeof text);
    ::close(fd);
    if (count != static_cast<ssize_t>(sizeof text))
        return {};
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-'))
            return {};
    return std::string(text, sizeof text);
}

} // namespace

std::string oldHelperStatusFileName(uid_t uid)
{
    return "helper-status-" + std::to_string(uid);
}

// A time of 1700000000.5 gives "time=1700000000.500". An empty boot id still leaves its "boot="
// line, so the number of lines stays the same.
std::string formatHelperStatus(HelperState state, HelperReason reason, pid_t pid, double time,
                               const std::string& bootId)
{
    char when[64];
    std::snprintf(when, sizeof when, "%.3f", time);
    return std::string("state=") + stateName(state) + "\nreason=" + reasonName(reason) + "\npid=" + std::to_string(pid)
           + "\ntime=" + when + "\nboot=" + bootId + "\n";
}

bool writeHelperStatus(int baseFolderFd, int userFolderFd, uid_t uid, HelperState state, HelperReason reason,
                       double time)
{
    const UniqueFd store = openPrivateRootFolder(baseFolderFd, helperStatusFolderName);
    if (!store.valid())
        return false;
    const std::string name = std::to_string(uid);
    const UniqueFd file = openPrivateFile(store.get(), name, 0644);
    // The && chain stops at the first failure, so a file that could not be rewritten is not
    // linked.
    return file.valid()
           && rewriteInPlace(file.get(), formatHelperStatus(state, reason, ::getpid(), time, currentBootId()))
           && linkInto(store.get(), name, file.get(), userFolderFd, helperStatusFileName);
}

} // namespace quellora::lidguard
