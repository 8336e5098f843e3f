#include "platform/shell/InstanceGate.h"

#include "core/util/Log.h"
#include "platform/shell/LocalSocketAddress.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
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
    if (S_ISLNK(info.st_mode))
        return Status::failure(path + " is a link");
    if (!S_ISDIR(info.st_mode))
        return Status::failure(path + " is not a folder");
    if (info.st_uid != ::getuid())
        return Status::failure(path + " belongs to another user");
    if ((info.st_mode & 077) != 0)
        return Status::failure(path + " is open to other users");
    return Status::success();
}

// Makes `path` unless it exists (whatever it is: the caller checks it).
bool makeFolder(const std::string& path, mode_t mode)
{
    return ::mkdir(path.c_str(), mode) == 0 || errno == EEXIST;
}

std::string userCacheFolder()
{
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/')
        return cache;
    std::string home;
    if (const char* fromEnvironment = std::getenv("HOME"); fromEnvironment && fromEnvironment[0] == '/')
        home = fromEnvironment;
    else if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && entry->pw_dir[0] == '/')
        home = entry->pw_dir;
    return home.empty() ? std::string() : home + "/.cache";
}

// This machine's name as it may stand in a file name.
std::string hostName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof(name) - 1) != 0 || name[0] == '\0')
        return "localhost";
    std::string safe;
    for (const char* c = name; *c && safe.size() < 64; ++c) {
        const bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '-'
                           || *c == '.' || *c == '_';
        safe += plain ? *c : '_';
    }
    return safe;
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
    // The session's runtime folder when it has one. Otherwise a folder in
    // the user's own home, where no other user can plant one first; /tmp,
    // where anyone can, only when the home has no room for it.
    const auto usable = [](const std::string& path) {
        auto ok = checkPrivateFolder(path);
        if (!ok)
            log::failure("single-instance folder", ok.message() + ", not used");
        return ok.ok();
    };
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
        if (usable(runtime))
            return std::string(runtime);
    }
    if (const std::string cache = userCacheFolder(); !cache.empty()) {
        // A home shared by several machines holds one folder for each:
        // a socket serves only its own machine.
        const std::string path = cache + "/dovrel-" + hostName();
        if ((makeFolder(cache, 0700) && makeFolder(path, 0700) && usable(path)))
            return path;
    }
    const std::string path = "/tmp/dovrel-" + std::to_string(::getuid());
    if (makeFolder(path, 0700) && usable(path))
        return path;
    return Result<std::string>::failure("no private folder for the single-instance lock");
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

InstanceGate::Outcome InstanceGate::claimOrHandOff(Request request, const LaunchTokens& tokens)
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
        last = handOff(request, tokens);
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

Status InstanceGate::handOff(Request request, const LaunchTokens& tokens) const
{
    const HandOffRequest plain{.bringForward = request == Request::bringForward, .tokens = {}};
    if (plain.bringForward && !tokens.empty()) {
        // A clock of an older version turns the tokens away unanswered: it
        // is asked again without them.
        if (exchange(requestLine({.bringForward = true, .tokens = tokens})))
            return Status::success();
    }
    return exchange(requestLine(plain));
}

Status InstanceGate::exchange(const std::string& line) const
{
    auto address = LocalSocketAddress::of(m_socketPath);
    if (!address)
        return Status::failure(address.message());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Status::failure(errnoText(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    if (::connect(fd, address->address(), address->length()) != 0)
        return Status::failure(m_socketPath + ": " + errnoText(errno));
    auto peer = peerUserId(fd);
    if (!peer)
        return Status::failure(peer.message());
    if (*peer != ::getuid())
        return Status::failure(m_socketPath + " is served by another user");

    if (::send(fd, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size()))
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
