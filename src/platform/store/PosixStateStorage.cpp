#include "platform/store/PosixStateStorage.h"

#include "platform/util/FileDescriptor.h"
#include "platform/util/Folders.h"
#include "platform/util/StaleTemporaries.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quellora::platform {

namespace {

constexpr const char* stateFileName = "state.json";
// mkostemp fills in the six X: each save writes a file of its own.
constexpr std::string_view temporaryPattern = "state.json.tmp-XXXXXX";
constexpr std::string_view keptAsidePrefix = "state.json.unreadable-";
// A save takes milliseconds; a temporary this old was left by a writer that
// died (a preview mode beside the clock may be saving just now).
constexpr std::chrono::seconds leftoverTemporaryAge{60};

std::string describe(int error)
{
    return std::generic_category().message(error);
}

std::string joined(const std::string& folder, const std::string& name)
{
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

std::string utcStamp(TimePoint now)
{
    const auto seconds = std::chrono::duration_cast<Seconds>(now.time_since_epoch()).count();
    const auto raw = static_cast<std::time_t>(seconds);
    std::tm parts{};
    ::gmtime_r(&raw, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &parts);
    return buffer;
}

// Renames without ever replacing an existing file.
int renameNoReplace(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // File systems without the flag: a hard link fails on an existing name.
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno;
    ::unlink(from.c_str());
    return 0;
}

} // namespace

std::string defaultDataDirectory()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/')
        return joined(dataHome, "Dovrel");
    std::string home;
    if (const char* value = std::getenv("HOME"); value && value[0] != '\0') {
        home = value;
    } else if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) {
        home = entry->pw_dir;
    }
    return joined(joined(home, ".local/share"), "Dovrel");
}

PosixStateStorage::PosixStateStorage(std::string directory) : m_directory(std::move(directory)) {}

std::string PosixStateStorage::stateFilePath() const
{
    return joined(m_directory, stateFileName);
}

StateFileContents PosixStateStorage::readStateFile()
{
    const auto path = stateFilePath();
    // Only a regular file is opened: a FIFO would wait for a writer that never
    // comes, a device may do anything on open. Whatever else is there is kept
    // aside like an unreadable document.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        const int error = errno;
        if (error == ENOENT)
            return {StateFileContents::Outcome::missing, {}, {}};
        return {StateFileContents::Outcome::failed, {}, "could not open " + path + ": " + describe(error)};
    }
    if (!S_ISREG(info.st_mode))
        return {StateFileContents::Outcome::failed, {}, path + " is not a regular file"};
    // Without blocking, should a FIFO have taken the file's place meanwhile.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0)
        return {StateFileContents::Outcome::failed, {}, "could not open " + path + ": " + describe(errno)};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return {StateFileContents::Outcome::failed, {}, path + " is not a regular file"};
    // A file past the cap is nobody's state: it is not held in memory, and goes
    // aside like any other unreadable document. The read stops there too,
    // should the file grow after the size was taken.
    const auto tooLarge = [&path] {
        return StateFileContents{StateFileContents::Outcome::failed,
                                 {},
                                 path + " is larger than the " + std::to_string(maxStateFileBytes)
                                     + " bytes a state file can reach, so it is not read"};
    };
    if (static_cast<std::uintmax_t>(info.st_size) > maxStateFileBytes)
        return tooLarge();
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const auto count = ::read(file.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return {StateFileContents::Outcome::failed, {}, "could not read " + path + ": " + describe(errno)};
        }
        if (count == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(count));
        if (bytes.size() > maxStateFileBytes)
            return tooLarge();
    }
    return {StateFileContents::Outcome::read, std::move(bytes), {}};
}

Status PosixStateStorage::writeStateFile(std::string_view bytes)
{
    if (auto status = makeFolders(m_directory); !status)
        return status;
    // Unreadable (write and search only), the folder is still written to.
    FileDescriptor folder(::open(m_directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0 && !m_leftoversRemoved) {
        m_leftoversRemoved = true;
        removeStaleTemporaries(folder.get(), temporaryPattern, leftoverTemporaryAge);
    }

    // Made exclusively under a fresh name: nothing left at a fixed name (a
    // FIFO, a link, a file of an earlier run) can block or refuse a save.
    std::string temporary = joined(m_directory, std::string(temporaryPattern));
    FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.get() < 0)
        return Status::failure("could not create " + temporary + ": " + describe(errno));
    const auto target = stateFilePath();
    // Reads errno first, then removes the partial temporary file.
    auto fail = [&](const char* action, const std::string& path) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return Status::failure(std::string(action) + " " + path + ": " + describe(error));
    };

    if (::fchmod(file.get(), S_IRUSR | S_IWUSR) != 0)
        return fail("could not set the permissions of", temporary);
    if (auto status = writeAll(file.get(), bytes); !status) {
        ::unlink(temporary.c_str());
        return Status::failure("could not write " + temporary + ": " + status.message());
    }
    if (::fsync(file.get()) != 0)
        return fail("could not flush to disk", temporary);
    if (file.close() != 0)
        return fail("could not close", temporary);
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return fail("could not replace", target);

    // The rename itself reaches the disk with the folder's entry.
    if (folder.get() >= 0)
        ::fsync(folder.get());
    return Status::success();
}

Result<std::string> PosixStateStorage::keepStateFileAside(TimePoint now)
{
    const auto source = stateFilePath();
    const auto stem = std::string(keptAsidePrefix) + utcStamp(now);
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const auto name = attempt == 1 ? stem : stem + "-" + std::to_string(attempt);
        const int error = renameNoReplace(source, joined(m_directory, name));
        if (error == 0)
            return name;
        if (error != EEXIST)
            return Result<std::string>::failure("could not rename " + source + ": " + describe(error));
    }
    return Result<std::string>::failure("no free name to keep " + source + " under");
}

bool PosixStateStorage::hasStateFilesKeptAside() const
{
    DIR* folder = ::opendir(m_directory.c_str());
    if (!folder)
        return false;
    bool found = false;
    while (const dirent* entry = ::readdir(folder)) {
        if (std::string_view(entry->d_name).starts_with(keptAsidePrefix)) {
            found = true;
            break;
        }
    }
    ::closedir(folder);
    return found;
}

} // namespace quellora::platform
