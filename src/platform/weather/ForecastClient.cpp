#include "platform/weather/ForecastClient.h"

#include "core/weather/ForecastParsing.h"
#include "core/weather/ForecastRequest.h"

#include <QByteArray>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>

#include <string_view>
#include <utility>

namespace quellora::platform {

namespace {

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

} // namespace

ForecastClient::ForecastClient(QObject* parent)
    : ForecastClient(QString::fromUtf8(forecastHost().data(), static_cast<qsizetype>(forecastHost().size())), 443,
                     parent)
{
}

ForecastClient::ForecastClient(QString host, int port, QObject* parent)
    : QObject(parent), m_host(std::move(host)), m_port(port)
{
}

ForecastClient::~ForecastClient()
{
    // Requests in flight end with m_fetch, without a call. A reading under
    // way ends first; the answer it posts here is dropped with this object.
    if (m_reader) {
        m_reader->quit();
        m_reader->wait();
        delete m_readerContext;
    }
}

void ForecastClient::addTrustedCertificates(const QByteArray& pem)
{
    m_fetch.addTrustedCertificates(pem);
}

void ForecastClient::fetch(double latitude, double longitude, std::string city, Done done)
{
    const auto url = forecastAddress(m_host, m_port, latitude, longitude);
    if (!url) {
        deliver(std::move(done), std::nullopt, "no address can be formed from the configured host and the location");
        return;
    }
    m_fetch.collect({*url, maxForecastBodyBytes, m_timeLimit}, [this, city = std::move(city), done = std::move(done)](
                                                                   HttpsFetch::End end, QByteArray body) mutable {
        // An HTTP error status still carries an answer worth reading.
        if (!end.answered()) {
            m_lastFailure = std::move(end.failure);
            done(std::nullopt);
            return;
        }
        read(std::move(body), end.status, std::move(city), std::move(done));
    });
}

void ForecastClient::read(QByteArray body, int status, std::string city, Done done)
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
        [this, body = std::move(body), status, city = std::move(city), done = std::move(done)]() mutable {
            const std::string_view text(body.constData(), static_cast<std::size_t>(body.size()));
            auto forecast = parseForecast(text, std::move(city));
            std::string failure;
            if (!forecast)
                failure = "the answer (HTTP " + std::to_string(status) + ", " + std::to_string(text.size())
                          + " bytes) is not a forecast";
            deliver(std::move(done), std::move(forecast), std::move(failure));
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

} // namespace quellora::platform
