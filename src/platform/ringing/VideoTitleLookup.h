#pragma once

#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

class QNetworkAccessManager;
class QNetworkReply;

namespace quellora::platform {

// Looks up a video's title through the video service's oEmbed endpoint over
// HTTPS. The answer comes from the network: it is held to a size and a time
// limit, a redirect may never leave HTTPS and the certificate is always
// checked. Every failure is silent and gives no title.
class VideoTitleLookup final : public QObject {
public:
    using Done = std::function<void(std::optional<std::string>)>;

    static constexpr std::chrono::milliseconds kDefaultTimeLimit{15000};

    // The service's web host and port; the default is the configured service.
    explicit VideoTitleLookup(QObject* parent = nullptr);
    VideoTitleLookup(QString host, int port, QObject* parent = nullptr);
    // Lookups in flight are dropped: their `done` is never called.
    ~VideoTitleLookup() override;

    VideoTitleLookup(const VideoTitleLookup&) = delete;
    VideoTitleLookup& operator=(const VideoTitleLookup&) = delete;

    // Calls `done` once, later on the main loop, with the title or nothing.
    // The title is untrusted text: show it as plain text only.
    void lookUp(const std::string& videoId, Done done);

    // Certificates to trust besides the system's, for a server of one's own.
    void addTrustedCertificates(const QList<QSslCertificate>& certificates) { m_trusted += certificates; }
    void setTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }

private:
    struct Exchange;

    void finish(QNetworkReply* reply);
    void drop(QNetworkReply* reply);
    void deliver(Done done, std::optional<std::string> title);

    QString m_host;
    int m_port;
    std::chrono::milliseconds m_timeLimit = kDefaultTimeLimit;
    QList<QSslCertificate> m_trusted;
    QNetworkAccessManager* m_network;
    std::unordered_map<QNetworkReply*, std::unique_ptr<Exchange>> m_exchanges;
};

} // namespace quellora::platform
