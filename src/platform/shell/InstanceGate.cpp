#include "platform/shell/InstanceGate.h"

#include "core/util/Log.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quellora::platform {

namespace {

std::string errnoText(int error)
{
    return std::strerror(error);
}

Status checkPrivateFolder(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return Status::failure(path + ": " + errnoText(errno));
    if (!S_ISDIR(info.st_mode))
        return Status::failure(path + " is not a folder");
    if (info.st_uid != ::getuid())
        return Status::failure(path + " belongs to another user");
    if ((info.st_mode & 077) != 0)
        return Status::failure(path + " is open to other users");
    return Status::success();
}

// Waits until `fd` is readable or `timeout` has passed.
bool waitReadable(int fd, std::chrono::milliseconds timeout)
{
    pollfd entry{fd, POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, static_cast<int>(timeout.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        return ready > 0;
    }
}

} // namespace

Result<std::string> runtimeDirectory()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
        const std::string path = runtime;
        if (auto ok = checkPrivateFolder(path); !ok)
            return Error{ok.message()};
        return path;
    }
    const std::string path = "/tmp/dovrel-" + std::to_string(::getuid());
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return Result<std::string>::failure(path + ": " + errnoText(errno));
    if (auto ok = checkPrivateFolder(path); !ok)
        return Error{ok.message()};
    return path;
}

Result<unsigned> peerUserId(int socketFd)
{
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    if (::getsockopt(socketFd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return Result<unsigned>::failure(errnoText(errno));
    return static_cast<unsigned>(credentials.uid);
}

InstanceGate::InstanceGate(std::string applicationId) : m_applicationId(std::move(applicationId)) {}

InstanceGate::~InstanceGate()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

void InstanceGate::release()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    m_lockFd = -1;
}

std::optional<InstanceGate::Outcome> InstanceGate::claimLock()
{
    m_lockFd = ::open(m_lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lockFd < 0) {
        log::failure("single-instance lock", m_lockPath + ": " + errnoText(errno));
        return Outcome::standalone;
    }
    if (::flock(m_lockFd, LOCK_EX | LOCK_NB) == 0)
        return Outcome::primary;
    const int lockError = errno;
    ::close(m_lockFd);
    m_lockFd = -1;
    if (lockError != EWOULDBLOCK) {
        log::failure("single-instance lock", m_lockPath + ": " + errnoText(lockError));
        return Outcome::standalone;
    }
    return std::nullopt; // held by a running instance
}

InstanceGate::Outcome InstanceGate::claimOrHandOff(Request request)
{
    release();
    auto folder = runtimeDirectory();
    if (!folder) {
        log::failure("single-instance check", folder.message());
        return Outcome::standalone;
    }
    m_lockPath = *folder + "/" + m_applicationId + ".lock";
    m_socketPath = *folder + "/" + m_applicationId + ".socket";

    if (const auto claimed = claimLock())
        return *claimed;

    // The running instance may be starting up and not listening yet: retry
    // for a moment before giving up on it. The holder may also let go
    // meanwhile (a start that waits for a display only looks in now and
    // then): then this launch is the clock.
    Status last = Status::success();
    for (int attempt = 0; attempt < 20; ++attempt) {
        last = handOff(request);
        if (last)
            return Outcome::handedOff;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (const auto claimed = claimLock())
            return *claimed;
    }
    // Better two alarm clocks than none.
    log::failure("hand-off to the running instance", last.message());
    return Outcome::standalone;
}

Status InstanceGate::handOff(Request request) const
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (m_socketPath.size() >= sizeof(address.sun_path))
        return Status::failure(m_socketPath + ": path too long");
    std::memcpy(address.sun_path, m_socketPath.c_str(), m_socketPath.size() + 1);

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Status::failure(errnoText(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
        return Status::failure(m_socketPath + ": " + errnoText(errno));
    auto peer = peerUserId(fd);
    if (!peer)
        return Status::failure(peer.message());
    if (*peer != ::getuid())
        return Status::failure(m_socketPath + " is served by another user");

    const char* line = request == Request::bringForward ? activateRequest : backgroundRequest;
    const std::size_t requestLength = std::strlen(line);
    if (::send(fd, line, requestLength, MSG_NOSIGNAL) != static_cast<ssize_t>(requestLength))
        return Status::failure("cannot send the request: " + errnoText(errno));

    std::string answer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (answer.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !waitReadable(fd, left))
            return Status::failure("no answer from the running instance");
        char buffer[16];
        const auto got = ::recv(fd, buffer, sizeof(buffer), 0);
        if (got <= 0)
            return Status::failure("the running instance closed the connection");
        answer.append(buffer, static_cast<std::size_t>(got));
        if (answer.size() > 64)
            break;
    }
    if (answer != activateAnswer)
        return Status::failure("unexpected answer from the running instance");
    return Status::success();
}

} // namespace quellora::platform
