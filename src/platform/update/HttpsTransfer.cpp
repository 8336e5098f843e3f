#include "platform/update/HttpsTransfer.h"

#include "platform/util/HttpsOrigin.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>

#include <memory>

namespace quellora::platform {

namespace {

constexpr int kMaxRedirects = 3;

} // namespace

HttpsTransfer::HttpsTransfer(QObject* parent) : QObject(parent), m_network(new QNetworkAccessManager(this))
{
}

HttpsTransfer::~HttpsTransfer()
{
    for (auto* reply : m_network->findChildren<QNetworkReply*>()) {
        reply->disconnect();
        reply->abort();
    }
}

void HttpsTransfer::get(const QUrl& url, const QByteArray& userAgent, Limits limits, QIODevice* sink, Done done)
{
    auto finishOnce = std::make_shared<Done>(std::move(done));
    const auto deliver = [this, finishOnce](bool ok) {
        if (!*finishOnce)
            return;
        QMetaObject::invokeMethod(this, [done = std::exchange(*finishOnce, nullptr), ok] { done(ok); },
                                  Qt::QueuedConnection);
    };
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        deliver(false);
        return;
    }

    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", userAgent);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!m_trusted.isEmpty())
        tls.addCaCertificates(m_trusted);
    request.setSslConfiguration(tls);

    QNetworkReply* reply = m_network->get(request);
    auto written = std::make_shared<std::uint64_t>(0);
    const auto fail = [reply, deliver] {
        reply->disconnect();
        reply->abort();
        reply->deleteLater();
        deliver(false);
    };

    connect(reply, &QNetworkReply::redirected, reply, [reply, url, written, fail](const QUrl& target) {
        if (!isSameHttpsOrigin(url, target)) {
            fail();
            return;
        }
        *written = 0;
        emit reply->redirectAllowed();
    });
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, limits, fail] {
        const auto length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toULongLong() > limits.maxBytes)
            fail();
    });
    connect(reply, &QNetworkReply::readyRead, reply, [reply, sink, limits, written, fail] {
        // A redirect's own body is not the answer.
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
            reply->readAll();
            return;
        }
        const QByteArray chunk = reply->readAll();
        *written += static_cast<std::uint64_t>(chunk.size());
        if (*written > limits.maxBytes || sink->write(chunk) != chunk.size())
            fail();
    });
    connect(reply, &QNetworkReply::finished, reply, [reply, sink, limits, written, deliver, fail] {
        if (reply->error() != QNetworkReply::NoError
            || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
            fail();
            return;
        }
        const QByteArray rest = reply->readAll();
        *written += static_cast<std::uint64_t>(rest.size());
        if (*written > limits.maxBytes || sink->write(rest) != rest.size()) {
            fail();
            return;
        }
        reply->disconnect();
        reply->deleteLater();
        deliver(true);
    });
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, fail);
    deadline->start(limits.timeLimit);
}

} // namespace quellora::platform
