#include "platform/shell/ActivationServer.h"

#include "core/util/Log.h"
#include "platform/shell/InstanceGate.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <unistd.h>

namespace quellora::platform {

namespace {

// A client that says nothing useful within this time is dropped.
constexpr int clientTimeoutMs = 2000;
constexpr qint64 maxRequestBytes = 64;

} // namespace

ActivationServer::ActivationServer(QObject* parent) : QObject(parent), m_server(new QLocalServer(this))
{
    // No socket options: the socket lives in the user's private runtime
    // folder (checked to be theirs and closed to others) and every caller's
    // user is checked as it connects. Qt's user-only option would make and
    // remove a temporary folder at every start, about 1.5 ms before the
    // window.
    connect(m_server, &QLocalServer::newConnection, this, &ActivationServer::accept);
}

ActivationServer::~ActivationServer()
{
    m_server->close();
}

bool ActivationServer::listen(const QString& socketPath)
{
    QLocalServer::removeServer(socketPath);
    if (!m_server->listen(socketPath)) {
        log::failure("listening for other launches", m_server->errorString().toStdString());
        return false;
    }
    return true;
}

void ActivationServer::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        auto peer = peerUserId(static_cast<int>(socket->socketDescriptor()));
        if (!peer || *peer != ::getuid()) {
            log::failure("activation request", peer ? "refused a connection from another user" : peer.message());
            socket->abort();
            socket->deleteLater();
            continue;
        }
        serve(socket);
    }
}

void ActivationServer::serve(QLocalSocket* socket)
{
    QTimer::singleShot(clientTimeoutMs, socket, [socket] { socket->abort(); });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > maxRequestBytes)
                socket->abort();
            return;
        }
        const QByteArray line = socket->readLine(maxRequestBytes);
        const bool bringForward = line == InstanceGate::activateRequest;
        if (!bringForward && line != InstanceGate::backgroundRequest) {
            socket->abort();
            return;
        }
        socket->write(InstanceGate::activateAnswer);
        socket->flush();
        socket->disconnectFromServer();
        // A start by our own units finds the clock running, which is all it
        // was for: the window stays as it is.
        if (bringForward)
            emit activationRequested();
    });
}

} // namespace quellora::platform
