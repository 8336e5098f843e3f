#pragma once

#include "platform/util/HttpsFetch.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace quellora::platform {

// Looks up a video's title through the video service's oEmbed endpoint over
// HTTPS, under the rules of HttpsFetch (the video's id is the user's: a
// redirect may not take it to another server). Every failure is silent and
// gives no title.
class VideoTitleLookup final : public QObject {
public:
    using Done = std::function<void(std::optional<std::string>)>;

    static constexpr std::chrono::milliseconds defaultTimeLimit{15000};

    // The service's web host and port; the default is the configured service.
    explicit VideoTitleLookup(QObject* parent = nullptr);
    VideoTitleLookup(QString host, int port, QObject* parent = nullptr);
    // Lookups in flight are dropped: their `done` is never called.
    ~VideoTitleLookup() override = default;

    VideoTitleLookup(const VideoTitleLookup&) = delete;
    VideoTitleLookup& operator=(const VideoTitleLookup&) = delete;

    // Calls `done` once, later on the main loop, with the title or nothing.
    // The title is untrusted text: show it as plain text only.
    void lookUp(const std::string& videoId, Done done);

    // Certificates in PEM to trust besides the system's, for a server of one's own.
    void addTrustedCertificates(const QByteArray& pem) { m_fetch.addTrustedCertificates(pem); }
    void setTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }

private:
    QString m_host;
    int m_port;
    std::chrono::milliseconds m_timeLimit = defaultTimeLimit;
    HttpsFetch m_fetch;
};

} // namespace quellora::platform
