#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

namespace quellora::testing {

// A throw-away certificate for 127.0.0.1, made by the openssl tool for one
// test run and trusted only by the clients that are handed it.
struct TestCertificate {
    QSslCertificate certificate;
    QSslKey key;

    // Nothing when the tool is missing or fails.
    static std::optional<TestCertificate> create();
};

// An HTTPS server on 127.0.0.1 that reads one request per connection and
// hands the socket to the test's responder, which answers as it likes.
class LocalHttpsServer final : public QTcpServer {
public:
    using Responder = std::function<void(QSslSocket& socket, const QByteArray& target)>;

    explicit LocalHttpsServer(const TestCertificate& identity);
    bool start() { return listen(QHostAddress::LocalHost); }

    void setResponder(Responder responder) { m_responder = std::move(responder); }

    // The request targets (path and query) in the order they arrived.
    QList<QByteArray> targets;
    // Connections the client closed or dropped.
    int closedConnections = 0;

    // A complete answer, then the end of the connection.
    static void answer(QSslSocket& socket, int status, const QByteArray& contentType, const QByteArray& body,
                       const QByteArray& extraHeaders = {});
    // Drops the connection once what was written has gone out, without the
    // TLS close_notify of a clean end: the way a cut connection ends.
    static void dropOnceSent(QSslSocket& socket);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    const TestCertificate& m_identity;
    Responder m_responder;
};

// A test suite with one certificate for the run and a fresh server for each
// test; clients trust the certificate only when handed `s_identity`.
class LocalHttpsServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_identity = TestCertificate::create(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_identity) << "the openssl tool could not make a test certificate";
        m_server = std::make_unique<LocalHttpsServer>(*s_identity);
        ASSERT_TRUE(m_server->start());
    }

    static inline std::optional<TestCertificate> s_identity;
    std::unique_ptr<LocalHttpsServer> m_server;
};

} // namespace quellora::testing
