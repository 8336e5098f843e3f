#include "platform/weather/ForecastClient.h"

#include "core/weather/ForecastParsing.h"
#include "core/weather/ForecastRequest.h"
#include "platform/util/HttpsOrigin.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <string_view>
#include <utility>

namespace quellora::platform {

namespace {

// The service answers directly; a few hops leave room for a moved endpoint.
constexpr int kMaxRedirects = 3;

// The address from its parts, each through its own setter, so no part can
// smuggle in another (a host holding "/" or "@" is refused, not spliced).
std::optional<QUrl> forecastAddress(const QString& host, int port, double latitude, double longitude)
{
    const auto query = forecastQuery(latitude, longitude);
    if (!query)
        return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host, QUrl::StrictMode);
    url.setPort(port);
    url.setPath(QString::fromStdString(query->path), QUrl::StrictMode);
    QUrlQuery parameters;
    for (const auto& [key, value] : query->parameters)
        parameters.addQueryItem(QString::fromStdString(key), QString::fromStdString(value));
    url.setQuery(parameters);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

// An HTTP error status still carries an answer worth reading; a failure
// below HTTP (connection, TLS, a refused redirect) or a malformed answer
// leaves nothing to read.
bool answered(const QNetworkReply& reply)
{
    if (!reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return false;
    const auto error = reply.error();
    return error == QNetworkReply::NoError
           || (error >= QNetworkReply::ContentAccessDenied && error != QNetworkReply::ProtocolUnknownError
               && error != QNetworkReply::ProtocolFailure);
}

std::string statusText(const QNetworkReply& reply)
{
    const auto status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? "HTTP " + std::to_string(status.toInt()) : std::string("no HTTP status");
}

} // namespace

struct ForecastClient::Exchange {
    std::string city;
    Done done;
    QByteArray body;
};

ForecastClient::ForecastClient(QObject* parent)
    : ForecastClient(QString::fromUtf8(forecastHost().data(), static_cast<qsizetype>(forecastHost().size())), 443,
                     parent)
{
}

ForecastClient::ForecastClient(QString host, int port, QObject* parent)
    : QObject(parent), m_host(std::move(host)), m_port(port), m_network(new QNetworkAccessManager(this))
{
}

ForecastClient::~ForecastClient()
{
    for (auto& [reply, exchange] : m_exchanges) {
        reply->disconnect(this);
        reply->abort();
    }
    m_exchanges.clear();
    // A reading under way ends first; the answer it posts here is dropped
    // with this object.
    if (m_reader) {
        m_reader->quit();
        m_reader->wait();
        delete m_readerContext;
    }
}

void ForecastClient::addTrustedCertificates(const QList<QSslCertificate>& certificates)
{
    m_trusted += certificates;
}

void ForecastClient::fetch(double latitude, double longitude, std::string city, Done done)
{
    const auto url = forecastAddress(m_host, m_port, latitude, longitude);
    if (!url) {
        deliver(std::move(done), std::nullopt, "no address can be formed from the configured host and the location");
        return;
    }
    send(*url, std::move(city), std::move(done));
}

void ForecastClient::send(const QUrl& url, std::string city, Done done)
{
    QNetworkRequest request(url);
    // Each hop is judged below: the address carries the user's coordinates.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    // The request carries nothing but its address: no cookie goes out, and
    // none that the answer sets is kept for the next one.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!m_trusted.isEmpty())
        tls.addCaCertificates(m_trusted);
    request.setSslConfiguration(tls);

    QNetworkReply* reply = m_network->get(request);
    m_exchanges.emplace(reply, std::make_unique<Exchange>(Exchange{std::move(city), std::move(done), {}}));

    // A stated length over the cap is refused before any of it arrives.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        const auto length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toULongLong() > kMaxForecastBodyBytes)
            fail(reply, "the answer announces more than " + std::to_string(kMaxForecastBodyBytes) + " bytes");
    });
    // Read as it comes, so an endless answer is cut off at the cap rather than
    // buffered whole.
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        const auto found = m_exchanges.find(reply);
        if (found == m_exchanges.end())
            return;
        found->second->body += reply->readAll();
        if (static_cast<std::size_t>(found->second->body.size()) > kMaxForecastBodyBytes)
            fail(reply, "the answer is larger than " + std::to_string(kMaxForecastBodyBytes) + " bytes");
    });
    // Only the forecast's own server may answer in its place.
    connect(reply, &QNetworkReply::redirected, this, [this, reply, url](const QUrl& target) {
        const auto found = m_exchanges.find(reply);
        if (found == m_exchanges.end())
            return;
        if (target.scheme() != QLatin1String("https")) {
            fail(reply, "an insecure redirect is not followed");
            return;
        }
        if (!isSameHttpsOrigin(url, target)) {
            fail(reply, "a redirect to another server is not followed");
            return;
        }
        // A redirect's own body is not the answer.
        found->second->body.clear();
        emit reply->redirectAllowed();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply); });

    // One limit for the whole exchange: an idle-time limit alone would let a
    // server that trickles a byte at a time hold the request open forever.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [this, reply, limit = m_timeLimit] {
        fail(reply, "no complete answer within " + std::to_string(limit.count()) + " ms");
    });
    deadline->start(m_timeLimit);
}

void ForecastClient::finish(QNetworkReply* reply)
{
    auto found = m_exchanges.find(reply);
    if (found == m_exchanges.end())
        return;
    auto exchange = std::move(found->second);
    m_exchanges.erase(found);
    reply->disconnect(this);
    reply->deleteLater();

    if (!answered(*reply)) {
        deliver(std::move(exchange->done), std::nullopt, reply->errorString().toStdString());
        return;
    }
    exchange->body += reply->readAll();
    read(std::move(exchange), statusText(*reply));
}

void ForecastClient::read(std::shared_ptr<Exchange> exchange, std::string status)
{
    if (!m_reader) {
        m_reader = new QThread(this);
        m_reader->setObjectName(QStringLiteral("forecast reader"));
        m_readerContext = new QObject;
        m_readerContext->moveToThread(m_reader);
        m_reader->start();
    }
    QMetaObject::invokeMethod(
        m_readerContext,
        [this, exchange = std::move(exchange), status = std::move(status)] {
            const std::string_view body(exchange->body.constData(), static_cast<std::size_t>(exchange->body.size()));
            auto forecast = parseForecast(body, std::move(exchange->city));
            std::string failure;
            if (!forecast)
                failure = "the answer (" + status + ", " + std::to_string(body.size()) + " bytes) is not a forecast";
            deliver(std::move(exchange->done), std::move(forecast), std::move(failure));
        },
        Qt::QueuedConnection);
}

void ForecastClient::deliver(Done done, std::optional<WeatherInfo> forecast, std::string failure)
{
    // Always from the main loop on its own, never inside fetch() or a
    // reply's signal; queued on this object, so it is dropped if this object
    // goes first.
    QMetaObject::invokeMethod(
        this,
        [this, done = std::move(done), forecast = std::move(forecast), failure = std::move(failure)]() mutable {
            m_lastFailure = std::move(failure);
            done(std::move(forecast));
        },
        Qt::QueuedConnection);
}

void ForecastClient::fail(QNetworkReply* reply, const std::string& reason)
{
    auto found = m_exchanges.find(reply);
    if (found == m_exchanges.end())
        return;
    const auto exchange = std::move(found->second);
    m_exchanges.erase(found);
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    deliver(std::move(exchange->done), std::nullopt, reason);
}

} // namespace quellora::platform
