#include "platform/update/HttpsTransfer.h"

#include <QIODevice>

#include <utility>

namespace quellora::platform {

HttpsTransfer::HttpsTransfer(QObject* parent) : QObject(parent) {}

void HttpsTransfer::get(const QUrl& url, const QByteArray& userAgent, Limits limits, QIODevice* sink, Done done)
{
    m_fetch.get(
        {url, limits.maxBytes, limits.timeLimit, userAgent},
        // Only a 200's body is the file; a full disk ends the transfer.
        [sink](int status, const QByteArray& chunk) { return status != 200 || sink->write(chunk) == chunk.size(); },
        [done = std::move(done)](HttpsFetch::End end) { done(end.ok()); });
}

} // namespace quellora::platform
