#pragma once

#include "core/util/Result.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quellora::update {

// What an update archive may hold. Only what a release of the program needs
// passes: plain files and folders under relative paths, with ordinary modes.
// Links, devices, FIFOs and sockets never pass, so that nothing unpacked can
// point outside the folder or act as anything but data.
struct ArchiveLimits {
    std::uint64_t maxEntries = 20000;
    std::uint64_t maxTotalBytes = 1024ULL * 1024 * 1024;
    std::size_t maxPathLength = 1024;
};

enum class ArchiveEntryType { file, directory, symlink, hardlink, device, fifo, socket, other };

// A path relative to the install folder: not empty, not absolute, no empty,
// "." or ".." parts, no backslash or control character, within the limit. A
// trailing '/' (how folders are written in a tarball) is allowed and dropped.
Result<std::string> checkEntryPath(std::string_view path, const ArchiveLimits& limits = {});

// Permission bits only: no setuid, setgid or sticky bit, nothing writable by
// group or others, and readable by the owner.
Status checkEntryMode(std::uint32_t mode);

Status checkEntryType(ArchiveEntryType type);

// Counts entries and bytes against the limits as they arrive.
class ArchiveBudget {
public:
    explicit ArchiveBudget(ArchiveLimits limits = {}) : m_limits(limits) {}
    Status add(std::uint64_t size);
    const ArchiveLimits& limits() const { return m_limits; }

private:
    ArchiveLimits m_limits;
    std::uint64_t m_entries = 0;
    std::uint64_t m_bytes = 0;
};

} // namespace quellora::update
