#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <functional>

class QIODevice;
class QNetworkAccessManager;

namespace quellora::platform {

// One GET from the maker's site with the rules every update transfer keeps:
// "https" only, the server's certificate checked, a redirect followed only to
// "https" on the same host and port, nothing from a local cache, no cookies,
// a cap on the size (the stated length and the bytes as they stream in) and
// a limit on the whole exchange. The body of a 200 answer goes to `sink`.
class HttpsTransfer final : public QObject {
public:
    struct Limits {
        std::uint64_t maxBytes;
        std::chrono::milliseconds timeLimit;
    };
    // Called once, on the main loop on its own turn; false for any failure.
    using Done = std::function<void(bool ok)>;

    explicit HttpsTransfer(QObject* parent = nullptr);
    ~HttpsTransfer() override;

    // Certificates to trust besides the system's, for a server of one's own.
    void addTrustedCertificates(const QList<QSslCertificate>& certificates) { m_trusted += certificates; }

    // `sink` must outlive the transfer. Transfers in flight when this object
    // goes are dropped without a call to `done`.
    void get(const QUrl& url, const QByteArray& userAgent, Limits limits, QIODevice* sink, Done done);

private:
    QList<QSslCertificate> m_trusted;
    QNetworkAccessManager* m_network;
};

} // namespace quellora::platform
