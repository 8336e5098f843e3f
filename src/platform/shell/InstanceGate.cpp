#include "platform/shell/InstanceGate.h"

#include "core/util/Log.h"
#include "platform/shell/LocalSocketAddress.h"
#include "platform/store/PosixStateStorage.h"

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

// Only the folder itself is checked: one above it that another user could
// rename away costs the hand-off at most, never a second clock (the lock is
// beside the state file), and every peer of the socket is checked to be this
// user.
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

// Makes `path` unless it exists (whatever it is: the caller checks it). A
// folder that cannot be made (a full home) is said in the log.
bool makeFolder(const std::string& path, mode_t mode)
{
    if (::mkdir(path.c_str(), mode) == 0 || errno == EEXIST)
        return true;
    const int error = errno;
    log::failure("single-instance folder", "could not create " + path + ": " + errnoText(error));
    return false;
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

using SteadyTime = std::chrono::steady_clock::time_point;

// Between two knocks on a clock that is not listening yet.
constexpr std::chrono::milliseconds knockPause{100};

// Waits until `fd` has one of `events` or `deadline` has passed.
bool waitFor(int fd, short events, SteadyTime deadline)
{
    pollfd entry{fd, events, 0};
    for (;;) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return false;
        const int ready = ::poll(&entry, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        return ready > 0;
    }
}

} // namespace

Result<std::string> runtimeDirectory(const std::string& sharedTemporary)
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
    const std::string path = sharedTemporary + "/dovrel-" + std::to_string(::getuid());
    if (makeFolder(path, 0700) && usable(path))
        return path;
    return Result<std::string>::failure("no private folder for the activation socket");
}

Result<unsigned> peerUserId(int socketFd)
{
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    if (::getsockopt(socketFd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return Result<unsigned>::failure(errnoText(errno));
    return static_cast<unsigned>(credentials.uid);
}

InstanceGate::Places InstanceGate::usersPlaces()
{
    return {.dataFolder = defaultDataDirectory(), .runtimeFolder = [] { return runtimeDirectory(); }};
}

InstanceGate::InstanceGate(std::string applicationId, Places places)
    : m_applicationId(std::move(applicationId))
    , m_places(std::move(places))
    , m_lock(m_places.dataFolder + "/" + m_applicationId + ".lock")
{
}

InstanceGate::~InstanceGate()
{
    release();
}

void InstanceGate::release()
{
    m_lock.release();
    if (m_socketLockFd >= 0)
        ::close(m_socketLockFd);
    m_socketLockFd = -1;
}

InstanceLock::Claim InstanceGate::claimLocks()
{
    const auto claim = m_lock.take();
    if (claim != InstanceLock::Claim::taken)
        return claim;
    if (!m_socketLockPath.empty()) {
        m_socketLockFd = ::open(m_socketLockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_socketLockFd >= 0 && ::flock(m_socketLockFd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(m_socketLockFd);
            m_socketLockFd = -1;
            if (error == EWOULDBLOCK) {
                // Another clock listens on this socket: it is asked, not
                // replaced.
                release();
                return InstanceLock::Claim::heldElsewhere;
            }
        }
        // Otherwise no clock of an earlier version can hold it either.
    }
    m_lock.recordSocket(m_socketPath);
    return InstanceLock::Claim::taken;
}

InstanceGate::Outcome InstanceGate::claimOrHandOff(Request request, const LaunchTokens& tokens)
{
    release();
    m_failure.clear();
    m_answer = HandOffAnswer::done;
    const auto folder =
        m_places.runtimeFolder ? m_places.runtimeFolder() : Result<std::string>::failure("no runtime folder");
    m_socketPath = folder ? *folder + "/" + m_applicationId + ".socket" : std::string();
    m_socketLockPath = folder ? *folder + "/" + m_applicationId + ".lock" : std::string();

    // The running instance may be starting up and not listening yet: it is
    // asked again for a moment. The holder may also let go meanwhile (a
    // start that waits for a display only looks in now and then): then this
    // launch is the clock. A clock that does not answer in that time is
    // stuck or stopped: waiting longer would hold up every launch, and going
    // on without it would make two clocks.
    const auto deadline = std::chrono::steady_clock::now() + answerDeadline;
    Status last = Status::failure("no answer from the running instance");
    for (;;) {
        switch (claimLocks()) {
        case InstanceLock::Claim::taken:
            // The clock runs unreachable rather than not at all.
            if (!folder)
                log::failure("single-instance socket", folder.message() + "; later launches cannot reach this clock");
            return Outcome::primary;
        case InstanceLock::Claim::failed:
            m_failure = m_lock.failure();
            log::failure("single-instance lock", m_failure);
            return Outcome::failed;
        case InstanceLock::Claim::heldElsewhere:
            break;
        }
        last = handOff(request, tokens, deadline);
        if (last)
            return Outcome::handedOff;
        if (std::chrono::steady_clock::now() + knockPause >= deadline)
            break;
        std::this_thread::sleep_for(knockPause);
    }
    log::failure("hand-off to the running instance", last.message());
    return Outcome::notAnswered;
}

Status InstanceGate::handOff(Request request, const LaunchTokens& tokens, SteadyTime deadline)
{
    // Where the holder said it listens; a holder that said nothing (yet) is
    // looked for where this launch would listen.
    const std::string socketPath = m_lock.recordedSocket().value_or(m_socketPath);
    if (socketPath.empty())
        return Status::failure("the running instance has no socket to reach it by");
    const auto kind = request == Request::bringForward       ? HandOffRequest::Kind::bringForward
                      : request == Request::stayInBackground ? HandOffRequest::Kind::background
                                                             : HandOffRequest::Kind::quit;
    auto answer = Result<HandOffAnswer>::failure("not asked");
    if (kind == HandOffRequest::Kind::bringForward && !tokens.empty()) {
        // A clock of an older version turns the tokens away unanswered: it
        // is asked again without them.
        answer = exchange(socketPath, requestLine({.kind = kind, .tokens = tokens}), deadline);
    }
    if (!answer)
        answer = exchange(socketPath, requestLine({.kind = kind, .tokens = {}}), deadline);
    if (!answer)
        return Status::failure(answer.message());
    m_answer = *answer;
    return Status::success();
}

Result<HandOffAnswer> InstanceGate::exchange(const std::string& socketPath, const std::string& line,
                                             SteadyTime deadline) const
{
    using Answer = Result<HandOffAnswer>;
    auto address = LocalSocketAddress::of(socketPath);
    if (!address)
        return Answer::failure(address.message());
    // Non-blocking throughout: a clock that is stopped, or whose queue of
    // launches is full, holds this launch no longer than the deadline.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return Answer::failure(errnoText(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    if (::connect(fd, address->address(), address->length()) != 0) {
        const int error = errno;
        if (error != EINPROGRESS && error != EAGAIN)
            return Answer::failure(socketPath + ": " + errnoText(error));
        if (error == EAGAIN)
            return Answer::failure(socketPath + ": the running instance takes no more launches for now");
        int result = 0;
        socklen_t length = sizeof(result);
        if (!waitFor(fd, POLLOUT, deadline) || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &result, &length) != 0
            || result != 0)
            return Answer::failure(socketPath + ": " + (result ? errnoText(result) : "no connection in time"));
    }
    auto peer = peerUserId(fd);
    if (!peer)
        return Answer::failure(peer.message());
    if (*peer != ::getuid())
        return Answer::failure(socketPath + " is served by another user");

    // A few bytes into a fresh connection's empty buffer: sent whole or not at all.
    if (::send(fd, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size()))
        return Answer::failure("cannot send the request: " + errnoText(errno));

    std::string answer;
    while (answer.find('\n') == std::string::npos) {
        if (!waitFor(fd, POLLIN, deadline))
            return Answer::failure("no answer from the running instance");
        char buffer[16];
        const auto got = ::recv(fd, buffer, sizeof(buffer), 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0)
            return Answer::failure("the running instance closed the connection");
        answer.append(buffer, static_cast<std::size_t>(got));
        if (answer.size() > 64)
            break;
    }
    if (const auto parsed = parseAnswerLine(answer))
        return *parsed;
    return Answer::failure("unexpected answer from the running instance");
}

} // namespace quellora::platform
