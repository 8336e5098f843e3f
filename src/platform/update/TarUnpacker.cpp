/*
 * Unpacks a ustar archive held in memory into an existing folder, stopping at the first thing it
 * does not accept. Each header is checked for checksum, format, type, path, mode and size before
 * anything is created for its entry, and file content is then written straight from the buffer.
 * Entries are created relative to one descriptor of the unpack folder. A failure leaves what was
 * already unpacked in place.
 */
#include "platform/update/TarUnpacker.h"

#include "platform/util/FileDescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace quellora::platform {

namespace {

constexpr std::size_t tarBlock = 512;

std::string_view field(const char* header, std::size_t offset, std::size_t size)
{
    std::string_view text(header + offset, size);
    return text.substr(0, text.find('\0'));
}

// Octal digits, optionally padded with leading blanks and ended by a blank or NUL.
std::optional<std::uint64_t> octal(const char* header, std::size_t offset, std::size_t size)
{
    std::string_view text = field(header, offset, size);
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        // The bound is tested before the multiplication, so the value cannot wrap. "0000644" gives
        // 6 * 64 + 4 * 8 + 4 = 420.
        if (c < '0' || c > '7' || value > (UINT64_MAX >> 3))
            return std::nullopt;
        value = value * 8 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

// The checksum field's own eight bytes count as blanks, since the sum cannot include itself. Bytes
// are added unsigned, or names beyond ASCII would give another sum.
bool checksumMatches(const char* header)
{
    const auto stored = octal(header, 148, 8);
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < tarBlock; ++i)
        sum += (i >= 148 && i < 156) ? static_cast<unsigned char>(' ') : static_cast<unsigned char>(header[i]);
    return stored && *stored == sum;
}

bool isZeroBlock(const char* header)
{
    for (std::size_t i = 0; i < tarBlock; ++i) {
        if (header[i] != 0)
            return false;
    }
    return true;
}

// NUL is the older mark for a plain file. Extension headers such as 'x' or 'L' fall under other.
update::ArchiveEntryType entryType(char flag)
{
    using update::ArchiveEntryType;
    switch (flag) {
    case '0':
    case '\0':
        return ArchiveEntryType::file;
    case '5':
        return ArchiveEntryType::directory;
    case '1':
        return ArchiveEntryType::hardlink;
    case '2':
        return ArchiveEntryType::symlink;
    case '3':
    case '4':
        return ArchiveEntryType::device;
    case '6':
        return ArchiveEntryType::fifo;
    default:
        return ArchiveEntryType::other;
    }
}

// O_EXCL makes a second entry of the same path fail instead of overwriting the first. The file
// starts out private; fchmod() then sets the exact mode, which the umask could have narrowed at
// creation. close() is tested too because a write error may appear only there.
Status writeFile(int folder, const std::string& path, std::uint32_t mode, const char* data, std::size_t size)
{
    FileDescriptor file(::openat(folder, path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.get() < 0)
        return Status::failure(path + ": cannot be created: " + std::strerror(errno));
    if (auto written = writeAll(file.get(), std::string_view(data, size)); !written)
        return Status::failure(path + ": cannot be written: " + written.message());
    if (::fchmod(file.get(), mode) != 0 || file.close() != 0)
        return Status::failure(path + ": cannot be finished: " + std::strerror(errno));
    return Status::success();
}

} // namespace

Status unpackTar(QByteArrayView archive, const std::string& folder, const update::ArchiveLimits& limits,
                 std::chrono::steady_clock::time_point deadline)
{
    FileDescriptor root(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (root.get() < 0)
        return Status::failure("the unpack folder cannot be opened");
    update::ArchiveBudget budget(limits);
    // Folders get their final mode at the end, so that a read-only folder
    // can still be filled.
    std::vector<std::pair<std::string, std::uint32_t>> folders;
    const auto total = static_cast<std::size_t>(archive.size());
    std::size_t offset = 0;
    bool ended = false;
    while (offset + tarBlock <= total) {
        if (std::chrono::steady_clock::now() > deadline)
            return Status::failure("unpacking took too long");
        const char* header = archive.data() + offset;
        if (isZeroBlock(header)) {
            ended = true;
            break;
        }
        // The six bytes must be "ustar" and a NUL; the older GNU form has a blank there and is
        // refused.
        if (!checksumMatches(header) || field(header, 257, 6) != "ustar" || std::string_view(header + 263, 2) != "00")
            return Status::failure("an entry header is not a valid ustar header");
        const auto type = entryType(header[156]);
        if (auto status = update::checkEntryType(type); !status)
            return status;
        // A path too long for the name field is split over two fields, without the slash between
        // them: prefix "a/b" and name "c" give "a/b/c".
        std::string name(field(header, 0, 100));
        const std::string prefix(field(header, 345, 155));
        if (!prefix.empty())
            name = prefix + "/" + name;
        const auto path = update::checkEntryPath(name, limits);
        if (!path)
            return Status::failure(name + ": " + path.message());
        const auto mode = octal(header, 100, 8);
        const auto size = octal(header, 124, 12);
        if (!mode || !size || *mode > 07777)
            return Status::failure(*path + ": unreadable mode or size");
        if (auto status = update::checkEntryMode(static_cast<std::uint32_t>(*mode)); !status)
            return Status::failure(*path + ": " + status.message());
        if (type == update::ArchiveEntryType::directory && *size != 0)
            return Status::failure(*path + ": a folder with content");
        if (auto status = budget.add(*size); !status)
            return status;
        // Content is padded to full blocks: 513 bytes take 1024, 512 take 512 and none take none.
        // The loop condition keeps offset + tarBlock within total, so the subtraction cannot wrap.
        const std::size_t padded = static_cast<std::size_t>((*size + tarBlock - 1) / tarBlock * tarBlock);
        if (*size > total || padded > total - offset - tarBlock)
            return Status::failure(*path + ": the archive ends inside the entry");
        const char* data = header + tarBlock;
        if (type == update::ArchiveEntryType::directory) {
            // Parents must come before their contents in the archive, as none is made on demand; a
            // folder listed twice fails.
            if (::mkdirat(root.get(), path->c_str(), 0700) != 0)
                return Status::failure(*path + ": cannot be created: " + std::strerror(errno));
            folders.emplace_back(*path, static_cast<std::uint32_t>(*mode));
        } else if (auto status = writeFile(root.get(), *path, static_cast<std::uint32_t>(*mode), data,
                                           static_cast<std::size_t>(*size));
                   !status) {
            return status;
        }
        offset += tarBlock + padded;
    }
    // Input cut off exactly between two entries would otherwise pass for a whole archive.
    if (!ended)
        return Status::failure("the archive has no end marker");
    // Going backwards handles inner folders before outer ones: with "a" and "a/b", closing "a"
    // first could make "a/b" unreachable.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        if (::fchmodat(root.get(), it->first.c_str(), it->second, 0) != 0)
            return Status::failure(it->first + ": its mode cannot be set");
    }
    return Status::success();
}

} // namespace quellora::platform
