#pragma once

#include "platform/util/HttpsClient.h"

#include <QList>
#include <QObject>
#include <QSslCertificate>

#include <memory>
#include <unordered_map>

class QNetworkAccessManager;
class QNetworkReply;

namespace quellora::platform {

// HttpsFetch's rules on Qt Network: "https" only, the server's certificate
// checked, a redirect followed only to the same server over "https", nothing
// from a local cache, no cookies either way, a cap on the answer's size (the
// stated length and the bytes as they stream in) and one limit on the whole
// exchange. The body is asked for as it is, without a content coding, and
// only an answer known to be whole is one: its one stated length matched, or
// its chunked body or HTTP/2 stream ended. Fetches in flight do not affect
// each other.
class QtHttpsClient final : public QObject, public HttpsClient {
public:
    QtHttpsClient();
    ~QtHttpsClient() override;

    QtHttpsClient(const QtHttpsClient&) = delete;
    QtHttpsClient& operator=(const QtHttpsClient&) = delete;

    void addTrustedCertificates(const QByteArray& pem) override;
    // An address that is not "https" with a host is refused without sending
    // anything.
    void get(const HttpsRequest& request, Receive receive, Done done) override;

private:
    struct Exchange;

    void watch(QNetworkReply* reply, std::chrono::milliseconds timeLimit);
    void take(QNetworkReply* reply, Exchange& exchange);
    void finish(QNetworkReply* reply);
    // Ends the fetch once, with the failure or (empty) the answer.
    void close(QNetworkReply* reply, std::string failure);
    void deliver(Done done, HttpsEnd end);

    QList<QSslCertificate> m_trusted;
    QNetworkAccessManager* m_network;
    std::unordered_map<QNetworkReply*, std::unique_ptr<Exchange>> m_exchanges;
};

} // namespace quellora::platform
