#pragma once

#include "platform/util/HttpsFetch.h"

#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <functional>

class QIODevice;

namespace quellora::platform {

// One GET from the maker's site under the rules of HttpsFetch, streamed as
// it comes: the body of a 200 answer goes to `sink`.
class HttpsTransfer final : public QObject {
public:
    struct Limits {
        std::uint64_t maxBytes;
        std::chrono::milliseconds timeLimit;
    };
    // Called once, on the main loop on its own turn; false for any failure.
    using Done = std::function<void(bool ok)>;

    explicit HttpsTransfer(QObject* parent = nullptr);

    // Certificates in PEM to trust besides the system's, for a server of one's own.
    void addTrustedCertificates(const QByteArray& pem) { m_fetch.addTrustedCertificates(pem); }

    // `sink` must outlive the transfer. Transfers in flight when this object
    // goes are dropped without a call to `done`.
    void get(const QUrl& url, const QByteArray& userAgent, Limits limits, QIODevice* sink, Done done);

private:
    HttpsFetch m_fetch;
};

} // namespace quellora::platform
