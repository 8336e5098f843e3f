#pragma once

#include "platform/util/HttpsClient.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quellora::platform {

// GETs over HTTPS with the rules every fetch of ours keeps, since each answer
// comes from the network and the address may carry something of the user's:
// "https" only, the server's certificate checked, a redirect followed only to
// the same server over "https", nothing from a local cache, no cookies either
// way, a cap on the answer's size (the stated length and the bytes as they
// stream in) and one limit on the whole exchange, so a server that trickles
// bytes cannot hold it open. Only an answer known to have come whole counts:
// one stated length that the body matches, or a chunked body or HTTP/2
// stream that ended; the end of the connection proves nothing. Fetches in
// flight do not affect each other.
//
// The fetching is done by the network module, loaded on the first fetch: a
// program that fetches nothing never maps Qt Network. Without the module
// every fetch fails, as without a network, and the reason is logged once.
class HttpsFetch final : public QObject {
public:
    using Request = HttpsRequest;
    using End = HttpsEnd;
    using Receive = HttpsClient::Receive;
    using Done = HttpsClient::Done;
    using Collected = std::function<void(End end, QByteArray body)>;

    // `modulePaths`: where to look for the network module, first found wins.
    explicit HttpsFetch(QObject* parent = nullptr, std::vector<std::string> modulePaths = defaultModulePaths());
    // Fetches in flight are dropped: their `done` is never called.
    ~HttpsFetch() override;

    HttpsFetch(const HttpsFetch&) = delete;
    HttpsFetch& operator=(const HttpsFetch&) = delete;

    // Certificates in PEM to trust besides the system's, for a server of
    // one's own. Verification stays on either way.
    void addTrustedCertificates(const QByteArray& pem);

    // An address that is not "https" with a host is refused without sending
    // anything.
    void get(const Request& request, Receive receive, Done done);
    // The same, with the whole body kept in memory and handed to `done`.
    void collect(const Request& request, Collected done);

    bool loaded() const { return m_client != nullptr; }

    static std::vector<std::string> defaultModulePaths();
    static constexpr const char* moduleFileName = "libquellora_network.so";

private:
    HttpsClient* client();

    std::vector<std::string> m_modulePaths;
    QByteArray m_trusted;
    std::unique_ptr<HttpsClient> m_client;
    std::string m_failure;
    bool m_tried = false;
};

} // namespace quellora::platform
