#pragma once

#include <QByteArray>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace quellora::platform {

// One GET, as HttpsFetch and the network module's client both take it.
struct HttpsRequest {
    QUrl url;
    std::uint64_t maxBytes;
    std::chrono::milliseconds timeLimit;
    QByteArray userAgent{}; // Qt's own when empty
};

// How a fetch ended. `failure` says why no whole HTTP answer came (empty when
// one did, whatever its status); `status` is the answer's HTTP status, 0
// without one.
struct HttpsEnd {
    int status = 0;
    std::string failure;

    bool answered() const { return failure.empty(); }
    bool ok() const { return answered() && status == 200; }
};

// The fetching itself, on Qt Network, which lives in a module of its own (see
// HttpsFetch): the program maps Qt Network, its TLS and proxy libraries only
// when it first fetches something.
class HttpsClient {
public:
    // Takes the answer's body as it arrives, never a redirect's, with the
    // answer's status; false ends the fetch as failed.
    using Receive = std::function<bool(int status, const QByteArray& chunk)>;
    // Called once, on the main loop on its own turn: never inside get() nor
    // inside a signal of the network.
    using Done = std::function<void(HttpsEnd end)>;

    // Fetches in flight are dropped: their `done` is never called.
    virtual ~HttpsClient() = default;

    // Certificates in PEM to trust besides the system's.
    virtual void addTrustedCertificates(const QByteArray& pem) = 0;
    virtual void get(const HttpsRequest& request, Receive receive, Done done) = 0;
};

} // namespace quellora::platform

// The network module's one entry point: a new client, owned by the caller.
extern "C" quellora::platform::HttpsClient* quellora_create_https_client();
