/*
 * Asks the configured address once per fetch() and gathers the answer in memory, handing the
 * caller the whole body on success and nothing on any failure.
 */
#include "platform/update/HttpsUpdateFeed.h"

#include <QBuffer>

#include <memory>

namespace quellora::platform {

HttpsUpdateFeed::HttpsUpdateFeed(QUrl feed, QByteArray userAgent, QObject* parent)
    : QObject(parent), m_feed(std::move(feed)), m_userAgent(std::move(userAgent))
{
}

void HttpsUpdateFeed::fetch(Done done)
{
    // The completion callback shares ownership, which keeps the sink alive until the transfer ends
    // or is dropped; body.get() alone would dangle once fetch() returns.
    auto body = std::make_shared<QBuffer>();
    body->open(QIODevice::WriteOnly);
    m_transfer.get(m_feed, m_userAgent, {maxFeedBytes, feedTimeLimit}, body.get(),
                   [body, done = std::move(done)](bool ok) {
                       if (!ok) {
                           done(std::nullopt);
                           return;
                       }
                       const QByteArray& bytes = body->data();
                       done(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
                   });
}

QByteArray updateUserAgent(const std::string& version)
{
    return "Dovrel/" + QByteArray::fromStdString(version) + " (Linux)";
}

} // namespace quellora::platform
