#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

class QNetworkAccessManager;
class QNetworkReply;

namespace quellora::platform {

// GETs over HTTPS with the rules every fetch of ours keeps, since each answer
// comes from the network and the address may carry something of the user's:
// "https" only, the server's certificate checked, a redirect followed only to
// the same server over "https", nothing from a local cache, no cookies either
// way, a cap on the answer's size (the stated length and the bytes as they
// stream in) and one limit on the whole exchange, so a server that trickles
// bytes cannot hold it open. Fetches in flight do not affect each other.
class HttpsFetch final : public QObject {
public:
    struct Request {
        QUrl url;
        std::uint64_t maxBytes;
        std::chrono::milliseconds timeLimit;
        QByteArray userAgent{}; // Qt's own when empty
    };
    // How a fetch ended. `failure` says why no whole HTTP answer came (empty
    // when one did, whatever its status); `status` is the answer's HTTP
    // status, 0 without one.
    struct End {
        int status = 0;
        std::string failure;

        bool answered() const { return failure.empty(); }
        bool ok() const { return answered() && status == 200; }
    };
    // Takes the answer's body as it arrives, never a redirect's, with the
    // answer's status; false ends the fetch as failed.
    using Receive = std::function<bool(int status, const QByteArray& chunk)>;
    // Called once, on the main loop on its own turn: never inside get() nor
    // inside a signal of the network.
    using Done = std::function<void(End end)>;
    using Collected = std::function<void(End end, QByteArray body)>;

    explicit HttpsFetch(QObject* parent = nullptr);
    // Fetches in flight are dropped: their `done` is never called.
    ~HttpsFetch() override;

    HttpsFetch(const HttpsFetch&) = delete;
    HttpsFetch& operator=(const HttpsFetch&) = delete;

    // Certificates to trust besides the system's, for a server of one's own.
    // Verification stays on either way.
    void addTrustedCertificates(const QList<QSslCertificate>& certificates) { m_trusted += certificates; }

    // An address that is not "https" with a host is refused without sending
    // anything.
    void get(const Request& request, Receive receive, Done done);
    // The same, with the whole body kept in memory and handed to `done`.
    void collect(const Request& request, Collected done);

private:
    struct Exchange;

    void watch(QNetworkReply* reply, std::chrono::milliseconds timeLimit);
    void take(QNetworkReply* reply, Exchange& exchange);
    void finish(QNetworkReply* reply);
    // Ends the fetch once, with the failure or (empty) the answer.
    void close(QNetworkReply* reply, std::string failure);
    void deliver(Done done, End end);

    QList<QSslCertificate> m_trusted;
    QNetworkAccessManager* m_network;
    std::unordered_map<QNetworkReply*, std::unique_ptr<Exchange>> m_exchanges;
};

} // namespace quellora::platform
