#pragma once

#include "core/update/UpdateFeed.h"
#include "platform/update/HttpsTransfer.h"

#include <QObject>
#include <QUrl>

namespace quellora::platform {

// The version feed over HTTPS: a small answer, within 10 s.
class HttpsUpdateFeed final : public QObject, public update::UpdateFeed {
public:
    static constexpr std::uint64_t maxFeedBytes = 64 * 1024;
    static constexpr std::chrono::milliseconds feedTimeLimit{10000};

    HttpsUpdateFeed(QUrl feed, QByteArray userAgent, QObject* parent = nullptr);
    HttpsTransfer& transfer() { return m_transfer; }

    void fetch(Done done) override;

private:
    QUrl m_feed;
    QByteArray m_userAgent;
    HttpsTransfer m_transfer;
};

// "Dovrel/" + the running version + " (Linux)".
QByteArray updateUserAgent(const std::string& version);

} // namespace quellora::platform
