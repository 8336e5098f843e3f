/*
 * Judges archive entries by path, mode, type and running size, and answers each check with a
 * result instead of throwing. The path, mode and type checks keep no state and can run in any
 * order. The budget carries its totals from one entry to the next, so one instance has to see the
 * whole archive.
 */
#include "core/update/ArchiveRules.h"

#include <algorithm>

namespace quellora::update {

Result<std::string> checkEntryPath(std::string_view path, const ArchiveLimits& limits)
{
    if (path.size() > limits.maxPathLength)
        return Result<std::string>::failure("path too long");
    // Only one slash goes: "a//" becomes "a/" and then fails below on its empty last part.
    if (!path.empty() && path.back() == '/')
        path.remove_suffix(1);
    if (path.empty())
        return Result<std::string>::failure("empty path");
    if (path.front() == '/')
        return Result<std::string>::failure("absolute path");
    if (std::any_of(path.begin(), path.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f || c == '\\'; }))
        return Result<std::string>::failure("control character or backslash in path");
    std::string_view rest = path;
    while (true) {
        const auto slash = rest.find('/');
        const auto part = rest.substr(0, slash);
        if (part.empty() || part == ".")
            return Result<std::string>::failure("empty or '.' part in path");
        if (part == "..")
            return Result<std::string>::failure("'..' in path");
        if (slash == std::string_view::npos)
            break;
        rest.remove_prefix(slash + 1);
    }
    return std::string(path);
}

Status checkEntryMode(std::uint32_t mode)
{
    // File-type bits count as extra bits too, so 0644 passes but 0100644 fails.
    if (mode & ~0777U)
        return Status::failure("setuid, setgid or sticky bit");
    if (mode & 0022U)
        return Status::failure("writable by group or others");
    if (!(mode & 0400U))
        return Status::failure("not readable by its owner");
    return Status::success();
}

Status checkEntryType(ArchiveEntryType type)
{
    switch (type) {
    case ArchiveEntryType::file:
    case ArchiveEntryType::directory:
        return Status::success();
    case ArchiveEntryType::symlink:
    case ArchiveEntryType::hardlink:
        return Status::failure("link entry");
    case ArchiveEntryType::device:
        return Status::failure("device entry");
    case ArchiveEntryType::fifo:
        return Status::failure("FIFO entry");
    case ArchiveEntryType::socket:
        return Status::failure("socket entry");
    case ArchiveEntryType::other:
        break;
    }
    return Status::failure("unknown entry type");
}

Status ArchiveBudget::add(std::uint64_t size)
{
    if (++m_entries > m_limits.maxEntries)
        return Status::failure("too many entries");
    // Subtracting from the limit, rather than adding to the total, keeps a huge size from wrapping
    // around. With 100 allowed and 70 used, 30 passes and 31 fails; a refused size is not added,
    // though its entry stays counted.
    if (size > m_limits.maxTotalBytes - std::min(m_bytes, m_limits.maxTotalBytes))
        return Status::failure("archive too large");
    m_bytes += size;
    return Status::success();
}

} // namespace quellora::update
