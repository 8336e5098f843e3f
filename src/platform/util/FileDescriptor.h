#pragma once

#include "core/util/Result.h"

#include <string_view>

namespace quellora::platform {

// Owns an open file descriptor and closes it on every way out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    // Closes now, reporting what close() found: a write the kernel deferred
    // may only fail here.
    int close();

private:
    int m_fd;
};

// Writes all of `content`, carrying on after interrupted and short writes;
// a failure names the system's reason.
Status writeAll(int fd, std::string_view content);

} // namespace quellora::platform
