/*
 * Closes an owned descriptor at most once and writes a whole buffer despite interrupted or partial
 * writes.
 */
#include "platform/util/FileDescriptor.h"

#include <cerrno>
#include <system_error>

#include <unistd.h>

namespace quellora::platform {

FileDescriptor::~FileDescriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int FileDescriptor::close()
{
    const int result = ::close(m_fd);
    // Cleared even after a failed close: Linux has released the number by then, and the destructor
    // could otherwise close another file that reuses it.
    m_fd = -1;
    return result;
}

Status writeAll(int fd, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return Status::failure(std::generic_category().message(errno));
        // A write that takes nothing would otherwise be asked again forever.
        if (written == 0)
            return Status::failure("nothing could be written");
        // If 4 of 10 bytes were taken, the next round offers the other 6.
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return Status::success();
}

} // namespace quellora::platform
