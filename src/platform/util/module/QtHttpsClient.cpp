#include "platform/util/module/QtHttpsClient.h"

#include "platform/util/HttpsOrigin.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

#include <charconv>
#include <optional>
#include <system_error>
#include <utility>

namespace quellora::platform {

namespace {

// The services answer directly; a few hops leave room for a moved endpoint.
constexpr int maxRedirects = 3;

int statusOf(const QNetworkReply& reply)
{
    const auto status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? status.toInt() : 0;
}

// An HTTP error status still carries a whole answer; a failure below HTTP
// (connection, TLS, a refused redirect) or a malformed answer does not. Qt
// reports an error status in its content, protocol and server ranges, but
// also a body it could not read whole under a good status ("Decompression
// failed" comes as an unknown content error with 200): only an error status
// makes an error of those ranges an answer.
bool answered(const QNetworkReply& reply)
{
    const int status = statusOf(reply);
    if (status == 0)
        return false;
    const auto error = reply.error();
    if (error == QNetworkReply::NoError)
        return true;
    return status >= 400 && error >= QNetworkReply::ContentAccessDenied && error != QNetworkReply::ProtocolUnknownError
           && error != QNetworkReply::ProtocolFailure;
}

// Digits only: no sign, no space, no list.
std::optional<std::uint64_t> wholeNumber(const QByteArray& text)
{
    std::uint64_t number = 0;
    const char* last = text.constData() + text.size();
    const auto [end, error] = std::from_chars(text.constData(), last, number);
    if (error != std::errc() || end != last)
        return std::nullopt;
    return number;
}

bool lastCodingIsChunked(const QByteArray& transferEncoding)
{
    const QList<QByteArray> codings = transferEncoding.split(',');
    return !codings.isEmpty() && codings.last().trimmed().toLower() == "chunked";
}

// Why the answer's body, `received` bytes of it, may not be all that was
// sent; empty when it is whole. Only the framing tells: one stated length
// that the body matches, the last chunk of a chunked body (Qt reports a
// chunked body cut off as an error), or the end of an HTTP/2 stream. The end
// of the connection proves nothing, since a cut looks the same: an answer
// that states no length and is not chunked could have been cut anywhere. A
// list of lengths, even of equal ones, is no one length.
std::string incompleteness(const QNetworkReply& reply, std::uint64_t received)
{
    const int status = statusOf(reply);
    if (status == 204 || status == 304)
        return {}; // no body, by definition
    if (reply.hasRawHeader("Content-Length")) {
        const auto length = wholeNumber(reply.rawHeader("Content-Length").trimmed());
        if (!length)
            return "the answer's Content-Length is not one number";
        if (*length != received)
            return "the answer ended after " + std::to_string(received) + " of its " + std::to_string(*length)
                   + " bytes";
        return {};
    }
    if (reply.attribute(QNetworkRequest::Http2WasUsedAttribute).toBool())
        return {};
    if (lastCodingIsChunked(reply.rawHeader("Transfer-Encoding")))
        return {};
    return "the answer states no length and is not chunked, so whether all of it came is unknown";
}

} // namespace

struct QtHttpsClient::Exchange {
    QUrl origin;
    std::uint64_t maxBytes;
    Receive receive;
    Done done;
    std::uint64_t received = 0;
};

QtHttpsClient::QtHttpsClient() : m_network(new QNetworkAccessManager(this)) {}

QtHttpsClient::~QtHttpsClient()
{
    for (auto& [reply, exchange] : m_exchanges) {
        reply->disconnect(this);
        reply->abort();
    }
}

void QtHttpsClient::addTrustedCertificates(const QByteArray& pem)
{
    m_trusted += QSslCertificate::fromData(pem, QSsl::Pem);
}

void QtHttpsClient::get(const HttpsRequest& request, Receive receive, Done done)
{
    const QUrl& url = request.url;
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        deliver(std::move(done), {0, "no https address to fetch"});
        return;
    }
    QNetworkRequest out(url);
    if (!request.userAgent.isEmpty())
        out.setRawHeader("User-Agent", request.userAgent);
    // Qt decompresses a gzip or deflate body without telling when it ends
    // early: a body in a content coding could be cut short and still look
    // whole. As it is sent, its length says whether all of it came.
    out.setRawHeader("Accept-Encoding", "identity");
    out.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    out.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    out.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    out.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // Each hop is judged in watch().
    out.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    out.setMaximumRedirectsAllowed(maxRedirects);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!m_trusted.isEmpty())
        tls.addCaCertificates(m_trusted);
    out.setSslConfiguration(tls);

    QNetworkReply* reply = m_network->get(out);
    m_exchanges.emplace(
        reply, std::make_unique<Exchange>(Exchange{url, request.maxBytes, std::move(receive), std::move(done)}));
    watch(reply, request.timeLimit);
}

void QtHttpsClient::watch(QNetworkReply* reply, std::chrono::milliseconds timeLimit)
{
    // A stated length over the cap is refused before any of it arrives.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        const auto found = m_exchanges.find(reply);
        if (found == m_exchanges.end())
            return;
        const auto length = reply->header(QNetworkRequest::ContentLengthHeader);
        const auto cap = found->second->maxBytes;
        if (length.isValid() && length.toULongLong() > cap) {
            close(reply, "the answer announces more than " + std::to_string(cap) + " bytes");
            return;
        }
        // Only what was asked for can be checked whole; an error page is an
        // answer however it is coded.
        const QByteArray coding = reply->rawHeader("Content-Encoding").trimmed().toLower();
        const int status = statusOf(*reply);
        if (!coding.isEmpty() && coding != "identity" && status >= 200 && status < 300)
            close(reply, "the answer came encoded as " + coding.toStdString() + ", which was not asked for");
    });
    // Read as it comes, so an endless answer is cut off at the cap rather than
    // buffered whole.
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        const auto found = m_exchanges.find(reply);
        if (found != m_exchanges.end())
            take(reply, *found->second);
    });
    connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl& target) {
        const auto found = m_exchanges.find(reply);
        if (found == m_exchanges.end())
            return;
        if (target.scheme() != QLatin1String("https")) {
            close(reply, "an insecure redirect is not followed");
            return;
        }
        if (!isSameHttpsOrigin(found->second->origin, target)) {
            close(reply, "a redirect to another server is not followed");
            return;
        }
        // Qt keeps a redirect's own body to itself: what arrives after this is
        // the next hop's.
        emit reply->redirectAllowed();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply); });

    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [this, reply, timeLimit] {
        close(reply, "no complete answer within " + std::to_string(timeLimit.count()) + " ms");
    });
    deadline->start(timeLimit);
}

void QtHttpsClient::take(QNetworkReply* reply, Exchange& exchange)
{
    const QByteArray chunk = reply->readAll();
    if (chunk.isEmpty())
        return;
    exchange.received += static_cast<std::uint64_t>(chunk.size());
    if (exchange.received > exchange.maxBytes) {
        close(reply, "the answer is larger than " + std::to_string(exchange.maxBytes) + " bytes");
        return;
    }
    if (!exchange.receive(statusOf(*reply), chunk))
        close(reply, "the answer could not be kept");
}

void QtHttpsClient::finish(QNetworkReply* reply)
{
    const auto found = m_exchanges.find(reply);
    if (found == m_exchanges.end())
        return;
    if (!answered(*reply)) {
        close(reply, reply->errorString().toStdString());
        return;
    }
    Exchange& exchange = *found->second;
    take(reply, exchange);
    // Nothing more when take() has closed it over the rest.
    if (!m_exchanges.contains(reply))
        return;
    // Qt sees most cuts itself, but takes an answer without a length as
    // ending with its connection, and a length it cannot read as none. An
    // error page is read too (the forecast reads any status), so the rule
    // holds for every status.
    close(reply, incompleteness(*reply, exchange.received));
}

void QtHttpsClient::close(QNetworkReply* reply, std::string failure)
{
    const auto found = m_exchanges.find(reply);
    if (found == m_exchanges.end())
        return;
    auto exchange = std::move(found->second);
    m_exchanges.erase(found);
    reply->disconnect(this);
    if (reply->isRunning())
        reply->abort();
    reply->deleteLater();
    deliver(std::move(exchange->done), {statusOf(*reply), std::move(failure)});
}

void QtHttpsClient::deliver(Done done, HttpsEnd end)
{
    // Queued on this object, so it is dropped if this object goes first.
    QMetaObject::invokeMethod(
        this, [done = std::move(done), end = std::move(end)]() mutable { done(std::move(end)); }, Qt::QueuedConnection);
}

} // namespace quellora::platform
