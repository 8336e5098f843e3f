#include "platform/ringing/VideoTitleLookup.h"

#include "core/ringing/VideoService.h"

#include <QByteArray>
#include <QUrl>

#include <string_view>
#include <utility>

namespace quellora::platform {

namespace {

// Built part by part, each through its own setter, so the id or a host can
// never splice in another part; the query's values are percent-encoded.
std::optional<QUrl> titleAddress(const QString& host, int port, const std::string& videoId)
{
    const auto query = VideoService::titleQuery(videoId);
    if (!query)
        return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host, QUrl::StrictMode);
    url.setPort(port);
    url.setPath(QString::fromStdString(query->path), QUrl::StrictMode);
    QByteArray encoded;
    for (const auto& [key, value] : query->parameters) {
        if (!encoded.isEmpty())
            encoded += '&';
        encoded += QUrl::toPercentEncoding(QString::fromStdString(key)) + '='
                   + QUrl::toPercentEncoding(QString::fromStdString(value));
    }
    url.setQuery(QString::fromLatin1(encoded), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace

VideoTitleLookup::VideoTitleLookup(QObject* parent)
    : VideoTitleLookup(
        QString::fromUtf8(VideoService::webHost().data(), static_cast<qsizetype>(VideoService::webHost().size())), 443,
        parent)
{
}

VideoTitleLookup::VideoTitleLookup(QString host, int port, QObject* parent)
    : QObject(parent), m_host(std::move(host)), m_port(port)
{
}

void VideoTitleLookup::lookUp(const std::string& videoId, Done done)
{
    // No address: the fetch refuses the empty one on its own turn, sending nothing.
    const QUrl url = titleAddress(m_host, m_port, videoId).value_or(QUrl());
    auto answer = [done = std::move(done)](HttpsFetch::End end, QByteArray body) {
        if (!end.ok()) {
            done(std::nullopt);
            return;
        }
        done(VideoService::titleFromAnswer(std::string_view(body.constData(), static_cast<std::size_t>(body.size()))));
    };
    m_fetch.collect({url, VideoService::maxTitleAnswerBytes, m_timeLimit}, std::move(answer));
}

} // namespace quellora::platform
