#include "platform/util/HttpsFetch.h"

#include "core/util/Log.h"
#include "platform/util/ModulePaths.h"

#include <utility>

namespace quellora::platform {

std::vector<std::string> HttpsFetch::defaultModulePaths()
{
    return modulePaths(moduleFileName);
}

HttpsFetch::HttpsFetch(QObject* parent, std::vector<std::string> modulePaths)
    : QObject(parent), m_modulePaths(std::move(modulePaths))
{
}

// The module stays loaded for the life of the process: Qt Network keeps
// threads and global state of its own.
HttpsFetch::~HttpsFetch() = default;

void HttpsFetch::addTrustedCertificates(const QByteArray& pem)
{
    m_trusted += pem;
    if (m_client)
        m_client->addTrustedCertificates(pem);
}

HttpsClient* HttpsFetch::client()
{
    if (m_tried)
        return m_client.get();
    m_tried = true;
    m_client = createFromModule<decltype(&quellora_create_https_client)>(
        m_modulePaths, "quellora_create_https_client", "network", "HTTPS client", m_failure);
    if (!m_client) {
        log::failure("loading the network module", m_failure);
        return nullptr;
    }
    if (!m_trusted.isEmpty())
        m_client->addTrustedCertificates(m_trusted);
    return m_client.get();
}

void HttpsFetch::get(const Request& request, Receive receive, Done done)
{
    if (auto* real = client()) {
        real->get(request, std::move(receive), std::move(done));
        return;
    }
    // As a fetch without a network ends: later, on its own turn of the loop,
    // and not at all once this object is gone.
    QMetaObject::invokeMethod(
        this,
        [done = std::move(done), failure = m_failure]() {
            done({0, failure});
        },
        Qt::QueuedConnection);
}

void HttpsFetch::collect(const Request& request, Collected done)
{
    auto body = std::make_shared<QByteArray>();
    get(
        request,
        [body](int, const QByteArray& chunk) {
            *body += chunk;
            return true;
        },
        [body, done = std::move(done)](End end) { done(std::move(end), std::move(*body)); });
}

} // namespace quellora::platform
