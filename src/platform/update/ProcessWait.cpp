/*
 * Lets a relaunched program find the process to wait for in its arguments and wait, for a limited
 * time, until that one is gone.
 */
#include "platform/update/ProcessWait.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <thread>

namespace quellora::platform {

bool waitForProcessToEnd(pid_t pid, std::chrono::milliseconds limit)
{
    // For kill(), zero and negative numbers address groups of processes, and waiting for oneself
    // could only time out.
    if (pid <= 0 || pid == ::getpid())
        return false;
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
        pollfd item{fd, POLLIN, 0};
        int ready = 0;
        do {
            ready = ::poll(&item, 1, static_cast<int>(limit.count()));
        } while (ready < 0 && errno == EINTR);
        ::close(fd);
        return ready > 0;
    }
    if (errno == ESRCH)
        return true;
    // Kernels without pidfds: ask now and then.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Signal 0 only tests for existence; EPERM means that the process exists but may not be
    // signalled.
    while (::kill(pid, 0) == 0 || errno == EPERM) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return true;
}

std::optional<pid_t> afterUpdatePid(const std::vector<std::string>& arguments)
{
    for (std::size_t i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] != "--after-update")
            continue;
        const std::string& text = arguments[i + 1];
        pid_t pid = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
        // The whole text must be a positive number: "812" is taken, while "812x" and "0" are
        // passed over and the search goes on.
        if (error == std::errc() && end == text.data() + text.size() && pid > 0)
            return pid;
    }
    return std::nullopt;
}

} // namespace quellora::platform
