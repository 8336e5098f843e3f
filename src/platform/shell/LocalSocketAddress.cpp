/*
 * Copies a path that fits straight into the address; otherwise opens its folder and stores a short
 * path through that descriptor, which the object owns until it is destroyed.
 */
#include "platform/shell/LocalSocketAddress.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace quellora::platform {

Result<LocalSocketAddress> LocalSocketAddress::of(const std::string& path)
{
    LocalSocketAddress socket;
    socket.m_address.sun_family = AF_UNIX;
    const std::size_t room = sizeof(socket.m_address.sun_path);
    const auto store = [&socket, room](const std::string& text) {
        // The terminating zero needs a byte too: with 108 bytes of room, 107 characters fit and
        // 108 do not.
        if (text.empty() || text.size() >= room || text.find('\0') != std::string::npos)
            return false;
        std::memcpy(socket.m_address.sun_path, text.c_str(), text.size() + 1);
        return true;
    };
    if (store(path))
        return socket;

    const auto slash = path.rfind('/');
    if (path.empty() || path.front() != '/' || slash == std::string::npos || slash + 1 == path.size())
        return Result<LocalSocketAddress>::failure(path + ": not a usable socket path");
    const std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    socket.m_folder = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (socket.m_folder < 0)
        return Result<LocalSocketAddress>::failure(folder + ": " + std::strerror(errno));
    // With descriptor 7, a long path ending in /s.sock becomes /proc/self/fd/7/s.sock;
    // `substr(slash)` keeps the slash.
    if (!store("/proc/self/fd/" + std::to_string(socket.m_folder) + path.substr(slash)))
        return Result<LocalSocketAddress>::failure(path + ": the socket's name is too long");
    return socket;
}

// The copied address may contain the descriptor's number, so ownership moves with it, and -1 keeps
// `other` from closing it.
LocalSocketAddress::LocalSocketAddress(LocalSocketAddress&& other) noexcept
    : m_address(other.m_address), m_folder(std::exchange(other.m_folder, -1))
{
}

LocalSocketAddress::~LocalSocketAddress()
{
    if (m_folder >= 0)
        ::close(m_folder);
}

} // namespace quellora::platform
