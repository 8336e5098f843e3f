/*
 * Runs a small HTTPS server for tests and makes the short-lived certificate it presents. Each
 * accepted connection gets its own TLS socket, whose decrypted bytes are gathered until the
 * request's headers are complete; then the target is recorded and the responder is called once.
 * The responder can finish through answer(), or write by itself and end with dropOnceSent().
 */
#include "LocalHttpsServer.h"

#include <QFile>
#include <QProcess>

namespace quellora::testing {

namespace {

// A file that cannot be opened gives empty bytes, which create() then notices as a null
// certificate or key.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

std::optional<TestCertificate> TestCertificate::create()
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return std::nullopt;
    const QString keyPath = folder.filePath(QStringLiteral("key.pem"));
    const QString certificatePath = folder.filePath(QStringLiteral("certificate.pem"));
    QProcess tool;
    // The key is written without a passphrase, so it can be read back as it is. The address is
    // also given as a subjectAltName, where clients look when they check an IP address.
    tool.start(QStringLiteral("openssl"),
               {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"),
                keyPath, QStringLiteral("-out"), certificatePath});
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    // Both files are read into memory here, since the folder is deleted on return.
    TestCertificate made{QSslCertificate(readAll(certificatePath)), QSslKey(readAll(keyPath), QSsl::Ec)};
    if (made.certificate.isNull() || made.key.isNull())
        return std::nullopt;
    return made;
}

LocalHttpsServer::LocalHttpsServer(const TestCertificate& identity) : m_identity(identity) {}

void LocalHttpsServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setLocalCertificate(m_identity.certificate);
    socket->setPrivateKey(m_identity.key);
    // A request may arrive in several pieces; the handler shares this buffer across its calls.
    auto request = std::make_shared<QByteArray>();
    connect(socket, &QSslSocket::readyRead, this, [this, socket, request] {
        if (socket->property("answered").toBool())
            return; // a client sends one request per connection here
        *request += socket->readAll();
        if (!request->contains("\r\n\r\n"))
            return;
        // "GET /a?b=1 HTTP/1.1" splits into three parts and gives "/a?b=1"; a line with any other
        // number of parts gives an empty target, which is still recorded and handed on.
        const QList<QByteArray> requestLine = request->left(request->indexOf("\r\n")).split(' ');
        const QByteArray target = requestLine.size() == 3 ? requestLine[1] : QByteArray();
        // Marked before the responder runs, so data arriving from then on is not taken for a
        // second request.
        socket->setProperty("answered", true);
        targets.append(target);
        if (m_responder)
            m_responder(*socket, target);
    });
    connect(socket, &QSslSocket::disconnected, this, [this, socket] {
        ++closedConnections;
        // Deleted later because the socket is still emitting this signal.
        socket->deleteLater();
    });
    // A client that refuses the certificate drops the connection mid-handshake.
    connect(socket, &QSslSocket::errorOccurred, this, [socket] { socket->close(); });
    socket->startServerEncryption();
}

void LocalHttpsServer::answer(QSslSocket& socket, int status, const QByteArray& contentType, const QByteArray& body,
                              const QByteArray& extraHeaders)
{
    // Extra headers must each end with their own line break, as the Connection header follows them
    // directly.
    socket.write("HTTP/1.1 " + QByteArray::number(status) + " Test\r\nContent-Type: " + contentType
                 + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + extraHeaders
                 + "Connection: close\r\n\r\n" + body);
    socket.disconnectFromHost();
}

void LocalHttpsServer::dropOnceSent(QSslSocket& socket)
{
    // abort() would throw away what is still buffered; once it is all with the
    // kernel, closing sends it and then ends the connection, TLS unaware.
    const auto dropIfSent = [&socket] {
        // Both buffers count: plain bytes waiting for encryption and encrypted bytes waiting for
        // the network.
        if (socket.bytesToWrite() == 0 && socket.encryptedBytesToWrite() == 0)
            socket.abort();
    };
    QObject::connect(&socket, &QSslSocket::encryptedBytesWritten, &socket, dropIfSent);
    // Covers the case where everything has already gone out and no further signal would come.
    dropIfSent();
}

} // namespace quellora::testing
