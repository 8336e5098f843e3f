#pragma once

#include "core/util/Result.h"

#include <string>

#include <sys/socket.h>
#include <sys/un.h>

namespace quellora::platform {

// The address of a Unix socket at `path`, for bind and connect. A path longer
// than an address holds (108 bytes: a deep home or runtime folder) is reached
// through the folder's descriptor under /proc/self/fd, which names the same
// place in a few bytes; the folder stays open while the address lives.
class LocalSocketAddress {
public:
    static Result<LocalSocketAddress> of(const std::string& path);

    LocalSocketAddress(LocalSocketAddress&& other) noexcept;
    LocalSocketAddress& operator=(LocalSocketAddress&&) = delete;
    LocalSocketAddress(const LocalSocketAddress&) = delete;
    LocalSocketAddress& operator=(const LocalSocketAddress&) = delete;
    ~LocalSocketAddress();

    const sockaddr* address() const { return reinterpret_cast<const sockaddr*>(&m_address); }
    socklen_t length() const { return sizeof(m_address); }

private:
    LocalSocketAddress() = default;

    sockaddr_un m_address{};
    int m_folder = -1;
};

} // namespace quellora::platform
