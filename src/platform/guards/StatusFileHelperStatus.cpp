#include "platform/guards/StatusFileHelperStatus.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <fstream>
#include <optional>
#include <string_view>
#include <thread>

namespace quellora::platform {

namespace {

using Activity = LidGuardHelperActivity;

// The helper's report takes about 120 bytes; anything much larger is not one.
constexpr std::size_t maxStatusSize = 512;
constexpr std::string_view states[] = {"holding", "stopped", "failed"};
constexpr std::string_view reasonNames[] = {"request", "no-request", "low-battery",
                                            "too-hot", "terminated", "lock-failed"};

struct HelperReport {
    std::string_view state;
    std::string_view reason;
    long pid = 0;
    std::string_view boot;
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isOneOf(std::string_view value, const auto& allowed)
{
    for (const std::string_view name : allowed)
        if (value == name)
            return true;
    return false;
}

// A process id as the helper writes it: decimal, no sign, no leading zero,
// and not init (1), which is always alive.
std::optional<long> parsePid(std::string_view text)
{
    if (text.empty() || text.size() > 10 || text.front() == '0')
        return std::nullopt;
    long value = 0;
    for (const char c : text) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 2 || value > INT_MAX)
        return std::nullopt;
    return value;
}

// Seconds since 1970 with an optional fraction; only its form matters here.
bool isTime(std::string_view text)
{
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    const auto allDigits = [](std::string_view part) {
        for (const char c : part)
            if (!isDigit(c))
                return false;
        return true;
    };
    return !whole.empty() && whole.size() <= 12 && allDigits(whole)
           && (point == std::string_view::npos || (!fraction.empty() && fraction.size() <= 9 && allDigits(fraction)));
}

// The kernel's boot id: 8-4-4-4-12 lower-case hexadecimal digits.
bool isBootId(std::string_view text)
{
    if (text.size() != 36)
        return false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        const bool dash = at == 8 || at == 13 || at == 18 || at == 23;
        if (dash ? c != '-' : !(isDigit(c) || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// Exactly the helper's form: every line "key=value" and ended by a line feed,
// each of the five keys once, nothing else.
std::optional<HelperReport> parseReport(std::string_view text)
{
    if (text.empty() || text.back() != '\n')
        return std::nullopt;
    HelperReport report;
    bool seenTime = false;
    bool seenPid = false;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        const auto equals = line.find('=');
        if (equals == std::string_view::npos)
            return std::nullopt;
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (key == "state" && report.state.empty() && isOneOf(value, states)) {
            report.state = value;
        } else if (key == "reason" && report.reason.empty() && isOneOf(value, reasonNames)) {
            report.reason = value;
        } else if (key == "pid" && !seenPid) {
            const auto pid = parsePid(value);
            if (!pid)
                return std::nullopt;
            report.pid = *pid;
            seenPid = true;
        } else if (key == "time" && !seenTime && isTime(value)) {
            seenTime = true;
        } else if (key == "boot" && report.boot.empty() && isBootId(value)) {
            report.boot = value;
        } else {
            return std::nullopt;
        }
    }
    if (report.state.empty() || report.reason.empty() || !seenPid || !seenTime || report.boot.empty())
        return std::nullopt;
    return report;
}

// The helper holds its lock for one small write; anyone else who can open
// the file (this user) keeps only their own reads from being whole.
void lockSharedAMoment(int fd)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0 || (errno != EWOULDBLOCK && errno != EINTR))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The file's bytes when it is `owner`'s own small regular file that nobody
// else may change; checked on the descriptor that is read, so it cannot be
// swapped in between. The helper keeps a second name of the file in its own
// folder and rewrites it in place under an exclusive lock, so it is read
// under a shared one.
std::optional<std::string> readOwnedSmallFile(const std::string& path, std::uint32_t owner)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    std::string text(maxStatusSize + 1, '\0');
    std::size_t length = 0;
    struct stat info {};
    bool usable = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == owner
                  && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0 && info.st_size <= static_cast<off_t>(maxStatusSize);
    if (usable)
        lockSharedAMoment(fd);
    while (usable && length < text.size()) {
        const ssize_t count = ::read(fd, text.data() + length, text.size() - length);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            usable = false;
        if (count <= 0)
            break;
        length += static_cast<std::size_t>(count);
    }
    ::close(fd);
    if (!usable || length > maxStatusSize)
        return std::nullopt;
    text.resize(length);
    return text;
}

std::string currentBootId()
{
    std::string id;
    std::getline(std::ifstream("/proc/sys/kernel/random/boot_id"), id);
    return isBootId(id) ? id : std::string();
}

} // namespace

StatusFileHelperStatus::StatusFileHelperStatus(std::uint32_t uid, std::string baseFolder, std::uint32_t trustedOwner)
    : m_path(lidguard::helperStatusFile(baseFolder, uid)), m_trustedOwner(trustedOwner), m_bootId(currentBootId())
{
}

LidGuardHelperActivity StatusFileHelperStatus::activity() const
{
    const auto text = readOwnedSmallFile(m_path, m_trustedOwner);
    const auto report = text ? parseReport(*text) : std::nullopt;
    if (!report || m_bootId.empty() || report->boot != m_bootId)
        return Activity::notHolding;
    const auto said = [&](std::string_view state, std::string_view reason) {
        return report->state == state && report->reason == reason;
    };
    if (said("holding", "request"))
        return isLiveHelper(report->pid) ? Activity::holding : Activity::notHolding;
    if (said("stopped", "low-battery"))
        return Activity::stoppedLowBattery;
    if (said("stopped", "too-hot"))
        return Activity::stoppedHot;
    if (said("failed", "lock-failed"))
        return Activity::failed;
    return Activity::notHolding;
}

// The helper runs as root: a process of anyone else under a reused id is not it.
bool StatusFileHelperStatus::isLiveHelper(long pid) const
{
    struct stat info {};
    return ::stat(("/proc/" + std::to_string(pid)).c_str(), &info) == 0 && info.st_uid == m_trustedOwner;
}

} // namespace quellora::platform
