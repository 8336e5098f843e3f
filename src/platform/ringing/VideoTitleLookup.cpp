#include "platform/ringing/VideoTitleLookup.h"

#include "core/ringing/VideoService.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace quellora::platform {

namespace {

constexpr int kMaxRedirects = 3;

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

struct VideoTitleLookup::Exchange {
    Done done;
    QByteArray body;
};

VideoTitleLookup::VideoTitleLookup(QObject* parent)
    : VideoTitleLookup(QString::fromUtf8(VideoService::webHost().data(),
                                         static_cast<qsizetype>(VideoService::webHost().size())),
                       443, parent)
{
}

VideoTitleLookup::VideoTitleLookup(QString host, int port, QObject* parent)
    : QObject(parent), m_host(std::move(host)), m_port(port), m_network(new QNetworkAccessManager(this))
{
}

VideoTitleLookup::~VideoTitleLookup()
{
    for (auto& [reply, exchange] : m_exchanges) {
        reply->disconnect(this);
        reply->abort();
    }
}

void VideoTitleLookup::lookUp(const std::string& videoId, Done done)
{
    const auto url = titleAddress(m_host, m_port, videoId);
    if (!url) {
        deliver(std::move(done), std::nullopt);
        return;
    }
    QNetworkRequest request(*url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!m_trusted.isEmpty())
        tls.addCaCertificates(m_trusted);
    request.setSslConfiguration(tls);

    QNetworkReply* reply = m_network->get(request);
    m_exchanges.emplace(reply, std::make_unique<Exchange>(Exchange{std::move(done), {}}));

    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        const auto length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toULongLong() > VideoService::kMaxTitleAnswerBytes)
            drop(reply);
    });
    // Read as it comes, so an endless answer is cut off at the cap.
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        const auto found = m_exchanges.find(reply);
        if (found == m_exchanges.end())
            return;
        found->second->body += reply->readAll();
        if (static_cast<std::size_t>(found->second->body.size()) > VideoService::kMaxTitleAnswerBytes)
            drop(reply);
    });
    connect(reply, &QNetworkReply::redirected, this, [this, reply] {
        const auto found = m_exchanges.find(reply);
        if (found != m_exchanges.end())
            found->second->body.clear();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply); });

    // One limit for the whole exchange, so a server that trickles bytes
    // cannot hold it open.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [this, reply] { drop(reply); });
    deadline->start(m_timeLimit);
}

void VideoTitleLookup::finish(QNetworkReply* reply)
{
    auto found = m_exchanges.find(reply);
    if (found == m_exchanges.end())
        return;
    auto exchange = std::move(found->second);
    m_exchanges.erase(found);
    reply->disconnect(this);
    reply->deleteLater();

    const auto status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (reply->error() != QNetworkReply::NoError || !status.isValid() || status.toInt() != 200) {
        deliver(std::move(exchange->done), std::nullopt);
        return;
    }
    exchange->body += reply->readAll();
    if (static_cast<std::size_t>(exchange->body.size()) > VideoService::kMaxTitleAnswerBytes) {
        deliver(std::move(exchange->done), std::nullopt);
        return;
    }
    const std::string_view body(exchange->body.constData(), static_cast<std::size_t>(exchange->body.size()));
    deliver(std::move(exchange->done), VideoService::titleFromAnswer(body));
}

void VideoTitleLookup::drop(QNetworkReply* reply)
{
    auto found = m_exchanges.find(reply);
    if (found == m_exchanges.end())
        return;
    auto exchange = std::move(found->second);
    m_exchanges.erase(found);
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    deliver(std::move(exchange->done), std::nullopt);
}

void VideoTitleLookup::deliver(Done done, std::optional<std::string> title)
{
    // Always on its own turn of the main loop; dropped with this object.
    QMetaObject::invokeMethod(
        this, [done = std::move(done), title = std::move(title)]() mutable { done(std::move(title)); },
        Qt::QueuedConnection);
}

} // namespace quellora::platform
