#include "platform/guards/RequestFileWriter.h"

#include "platform/util/FileDescriptor.h"
#include "platform/util/StaleTemporaries.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quellora::platform {

namespace {

constexpr const char* requestName = "request.json";
constexpr const char* temporaryPattern = ".request.json.XXXXXX";

// A write takes a moment; a temporary this old belongs to none in progress,
// not even one of a second instance that is only starting to hand over.
constexpr std::chrono::seconds staleTemporaryAge{60};

Status failedTo(const std::string& what, int error)
{
    return Status::failure(what + ": " + std::generic_category().message(error));
}

} // namespace

RequestFileWriter::RequestFileWriter(std::uint32_t uid, std::string baseFolder)
    : m_folder(lidguard::requestFolder(baseFolder, uid)), m_path(lidguard::requestFile(baseFolder, uid))
{
    removeStaleTemporaries();
}

void RequestFileWriter::removeStaleTemporaries()
{
    const int fd = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    platform::removeStaleTemporaries(fd, temporaryPattern, staleTemporaryAge);
    ::close(fd);
}

Status RequestFileWriter::write(std::string_view content)
{
    // The install program makes the folder; without it there is nothing to protect with.
    FileDescriptor folder(::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.get() < 0)
        return failedTo(m_folder, errno);

    std::string temporary = m_folder + "/" + temporaryPattern;
    FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.get() < 0)
        return failedTo(temporary, errno);
    const std::string temporaryName = temporary.substr(m_folder.size() + 1);
    const auto discard = [&](Status status) {
        ::unlinkat(folder.get(), temporaryName.c_str(), 0);
        return status;
    };

    if (::fchmod(file.get(), S_IRUSR | S_IWUSR) != 0)
        return discard(failedTo(temporary, errno));
    if (auto written = writeAll(file.get(), content); !written)
        return discard(Status::failure(temporary + ": " + written.message()));
    if (::fsync(file.get()) != 0)
        return discard(failedTo(temporary, errno));
    if (file.close() != 0)
        return discard(failedTo(temporary, errno));
    if (::renameat(folder.get(), temporaryName.c_str(), folder.get(), requestName) != 0)
        return discard(failedTo(m_path, errno));
    // The rename itself reaches the disk with the folder; the request is
    // already in place if this fails, so it is not an error.
    ::fsync(folder.get());
    return Status::success();
}

void RequestFileWriter::remove()
{
    ::unlink(m_path.c_str());
}

} // namespace quellora::platform
