#include "platform/shell/ActivationServer.h"

#include "core/util/Log.h"
#include "platform/shell/InstanceGate.h"
#include "platform/shell/LocalSocketAddress.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <sys/socket.h>
#include <unistd.h>

namespace quellora::platform {

namespace {

// No request is longer: more without a line break is garbage.
constexpr std::size_t maxRequestBytes = 512;
constexpr int pendingLaunches = 16;
// Launches come one at a time: more at once than this are idle connections,
// of which the one that came first gives way.
constexpr std::size_t maxClients = 8;
// Out of descriptors, the next try is this much later, not at once.
constexpr int acceptRetryMs = 500;

} // namespace

struct ActivationServer::Client {
    std::uint64_t order = 0;
    std::unique_ptr<QSocketNotifier> readable;
    std::unique_ptr<QTimer> deadline;
    std::string received;
};

ActivationServer::ActivationServer(QObject* parent, std::chrono::milliseconds timeout)
    : QObject(parent), m_clientTimeout(timeout)
{
}

ActivationServer::~ActivationServer()
{
    while (!m_clients.empty())
        drop(m_clients.begin()->first);
    if (m_listening < 0)
        return;
    delete m_notifier;
    ::close(m_listening);
    ::unlink(m_socketPath.c_str());
}

bool ActivationServer::listen(const QString& socketPath)
{
    // No socket options: the socket lives in the user's private runtime
    // folder (checked to be theirs and closed to others) and every caller's
    // user is checked as it connects.
    const std::string path = socketPath.toStdString();
    const auto fail = [](const std::string& reason) {
        log::failure("listening for other launches", reason);
        return false;
    };
    const auto address = LocalSocketAddress::of(path);
    if (!address)
        return fail(address.message());

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return fail(std::strerror(errno));
    ::unlink(path.c_str());
    if (::bind(fd, address->address(), address->length()) != 0 || ::listen(fd, pendingLaunches) != 0) {
        const std::string reason = path + ": " + std::strerror(errno);
        ::close(fd);
        return fail(reason);
    }
    m_listening = fd;
    m_socketPath = path;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ActivationServer::accept);
    m_retry = new QTimer(this);
    m_retry->setSingleShot(true);
    connect(m_retry, &QTimer::timeout, this, &ActivationServer::resumeAccepting);
    return true;
}

void ActivationServer::accept()
{
    // As many as are queued at most, then the loop's other work: a flood of
    // connections does not hold up the clock.
    for (int taken = 0; taken < pendingLaunches; ++taken) {
        const int fd = ::accept4(m_listening, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            if (error == EINTR || error == ECONNABORTED)
                continue;
            if (error == EAGAIN || error == EWOULDBLOCK)
                return; // none waiting
            // Out of descriptors or memory: the launch stays queued and the
            // socket readable, so the notifier would call again at once.
            // It rests instead, and the queue is served when there is room.
            if (!std::exchange(m_shortOfResources, true))
                log::failure("activation request",
                             std::string("cannot take a launch for now: ") + std::strerror(error));
            m_notifier->setEnabled(false);
            m_retry->start(acceptRetryMs);
            return;
        }
        m_shortOfResources = false;
        auto peer = peerUserId(fd);
        if (!peer || *peer != ::getuid()) {
            log::failure("activation request", peer ? "refused a connection from another user" : peer.message());
            ::close(fd);
            continue;
        }
        if (m_clients.size() >= maxClients)
            dropLongestWaiting();
        serve(fd);
        // A launch sends its line as it connects: most often it is here
        // already, and the launch is answered before another can come.
        read(fd);
    }
}

void ActivationServer::resumeAccepting()
{
    if (m_notifier && !m_retry->isActive())
        m_notifier->setEnabled(true);
}

void ActivationServer::dropLongestWaiting()
{
    const auto longest = std::min_element(m_clients.begin(), m_clients.end(), [](const auto& a, const auto& b) {
        return a.second->order < b.second->order;
    });
    if (longest != m_clients.end())
        drop(longest->first);
}

void ActivationServer::serve(int fd)
{
    auto client = std::make_unique<Client>();
    client->order = m_accepted++;
    client->readable = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(client->readable.get(), &QSocketNotifier::activated, this, [this, fd] { read(fd); });
    client->deadline = std::make_unique<QTimer>();
    client->deadline->setSingleShot(true);
    connect(client->deadline.get(), &QTimer::timeout, this, [this, fd] { drop(fd); });
    client->deadline->start(m_clientTimeout);
    m_clients.emplace(fd, std::move(client));
}

void ActivationServer::read(int fd)
{
    const auto found = m_clients.find(fd);
    if (found == m_clients.end())
        return;
    std::string& received = found->second->received;
    char buffer[maxRequestBytes + 1];
    for (;;) {
        const auto got = ::recv(fd, buffer, sizeof(buffer), 0);
        if (got > 0) {
            received.append(buffer, static_cast<std::size_t>(got));
            if (received.size() > maxRequestBytes)
                break;
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        drop(fd); // the launch left, or the connection broke
        return;
    }
    const auto lineEnd = received.find('\n');
    if (lineEnd == std::string::npos) {
        if (received.size() > maxRequestBytes)
            drop(fd);
        return;
    }
    const auto request = parseRequestLine(received.substr(0, lineEnd + 1));
    const bool quit = request && request->kind == HandOffRequest::Kind::quit;
    if (request && (!quit || m_quitHandler)) {
        // Decided before the answer goes: a launch told the clock quits finds
        // its state already saved.
        const std::string answer = answerLine(quit ? m_quitHandler() : HandOffAnswer::done);
        // A few bytes into a fresh connection's empty buffer: sent whole or
        // not at all, and a launch that has left is no matter.
        [[maybe_unused]] const auto sent = ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
    }
    drop(fd);
    // A start by our own units finds the clock running, which is all it was
    // for: the window stays as it is.
    if (request && request->bringForward())
        emit activationRequested(request->tokens);
}

void ActivationServer::drop(int fd)
{
    const auto found = m_clients.find(fd);
    if (found == m_clients.end())
        return;
    // Dropped from inside their own signals: the notifier and the timer are
    // stopped and cut off at once, and deleted later; the descriptor is
    // closed only once nothing watches it.
    Client& client = *found->second;
    for (QObject* watcher :
         {static_cast<QObject*>(client.readable.get()), static_cast<QObject*>(client.deadline.get())})
        watcher->disconnect(this);
    client.readable->setEnabled(false);
    client.deadline->stop();
    client.readable.release()->deleteLater();
    client.deadline.release()->deleteLater();
    m_clients.erase(found);
    ::close(fd);
    resumeAccepting();
}

} // namespace quellora::platform
