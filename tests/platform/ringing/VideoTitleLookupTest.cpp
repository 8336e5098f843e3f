/*
 * Tests the title lookup against a local HTTPS server, with no outside service involved. lookup()
 * builds a client aimed at the server's port, setResponder() decides what the server sends, and
 * lookUpAndWait() turns the event loop until the callback has run. A usable answer gives its title
 * unchanged, while failures of status, content, size, time or certificate end in one callback
 * without a title. The responder has to be set before the lookup starts.
 */
#include "platform/ringing/VideoTitleLookup.h"

#include "../weather/LocalHttpsServer.h"

#include "core/ringing/VideoService.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace quellora::platform {
namespace {

using testing::LocalHttpsServer;
using testing::LocalHttpsServerTest;

// A ceiling for failing runs only, as the wait ends with the first callback.
constexpr int titleWaitMs = 60000;
const QByteArray jsonContentType = "application/json";

// Shared between the test and the callback, so that an answer arriving after the wait has given up
// still writes to living memory.
struct Outcome {
    int calls = 0;
    std::optional<std::string> title;
};

class VideoTitleLookupTest : public LocalHttpsServerTest {
protected:
    // Without trusted, the server's certificate is not made known to the client, and the TLS
    // handshake has to fail.
    std::unique_ptr<VideoTitleLookup> lookup(bool trusted = true)
    {
        auto client = std::make_unique<VideoTitleLookup>(QStringLiteral("127.0.0.1"), m_server->serverPort());
        if (trusted)
            client->addTrustedCertificates(s_identity->certificate.toPem());
        return client;
    }

    // Returns after the first callback or after titleWaitMs. In the second case calls is still 0
    // and the expectation below has already failed.
    static std::shared_ptr<Outcome> lookUpAndWait(VideoTitleLookup& client, const std::string& id)
    {
        auto outcome = std::make_shared<Outcome>();
        client.lookUp(id, [outcome](std::optional<std::string> title) {
            ++outcome->calls;
            outcome->title = std::move(title);
        });
        // Must stand before the wait: it proves that lookUp() did not call back from within
        // itself, which a caller still setting up its state could not cope with.
        EXPECT_EQ(outcome->calls, 0) << "answers come on a later turn of the loop";
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome->calls > 0; }, titleWaitMs));
        return outcome;
    }
};

TEST_F(VideoTitleLookupTest, AsksTheOembedEndpointWithAnEncodedWatchLink)
{
    m_server->setResponder([](QSslSocket& socket, const QByteArray&) {
        LocalHttpsServer::answer(socket, 200, jsonContentType, R"({"title":"Sunrise <i>mix</i>","type":"video"})");
    });
    auto client = lookup();
    const auto outcome = lookUpAndWait(*client, "dQw4w9WgXcQ");
    // The markup comes through as plain characters; the lookup neither strips nor escapes it.
    EXPECT_EQ(outcome->title, std::optional<std::string>("Sunrise <i>mix</i>"));
    ASSERT_EQ(m_server->targets.size(), 1);
    const QByteArray watch =
        "https://" + QByteArray::fromStdString(std::string(VideoService::webHost())) + "/watch?v=dQw4w9WgXcQ";
    // The inner link is encoded whole, so "/watch?v=" becomes "%2Fwatch%3Fv%3D". Left as it is,
    // its own separators would mix with those of the outer query.
    EXPECT_EQ(m_server->targets[0],
              "/oembed?url=" + QUrl::toPercentEncoding(QString::fromLatin1(watch)) + "&format=json");
}

TEST_F(VideoTitleLookupTest, EveryFailureGivesNoTitle)
{
    // The defaults describe an ordinary lookup, so a case names trust or time limit only where
    // that is what makes it fail.
    struct Case {
        const char* name;
        LocalHttpsServer::Responder respond;
        bool trusted = true;
        std::chrono::milliseconds timeLimit = VideoTitleLookup::defaultTimeLimit;
    };
    // One byte over the cap even before the JSON is added. Spaces after a JSON value are valid, so
    // the size alone can be the reason for refusing it.
    const QByteArray overCap(static_cast<qsizetype>(VideoService::maxTitleAnswerBytes) + 1, ' ');
    const Case cases[] = {
        {"status 404",
         [](QSslSocket& s, const QByteArray&) {
             LocalHttpsServer::answer(s, 404, jsonContentType, R"({"title":"x"})");
         }},
        {"status 201",
         [](QSslSocket& s, const QByteArray&) {
             LocalHttpsServer::answer(s, 201, jsonContentType, R"({"title":"x"})");
         }},
        {"not JSON",
         [](QSslSocket& s, const QByteArray&) { LocalHttpsServer::answer(s, 200, jsonContentType, "<html>"); }},
        {"a JSON array",
         [](QSslSocket& s, const QByteArray&) { LocalHttpsServer::answer(s, 200, jsonContentType, R"(["title"])"); }},
        {"a title that is no string",
         [](QSslSocket& s, const QByteArray&) { LocalHttpsServer::answer(s, 200, jsonContentType, R"({"title":1})"); }},
        {"an answer over the cap",
         [&](QSslSocket& s, const QByteArray&) {
             LocalHttpsServer::answer(s, 200, jsonContentType, "{\"title\":\"x\"}" + overCap);
         }},
        {"an answer over the cap, unannounced",
         [&](QSslSocket& s, const QByteArray&) {
             // There is no Content-Length, so the body ends where the connection does, and its
             // size shows only by counting what arrives.
             s.write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n{\"title\":\"x\"}");
             s.write(overCap);
             s.disconnectFromHost();
         }},
        {"a server that keeps trickling",
         [](QSslSocket& s, const QByteArray&) {
             // 100 bytes are promised and one comes every 50 ms, which would take 5 seconds. The
             // limit of 1000 ms has to end it after about 20, although the connection never falls
             // silent for long.
             s.write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n");
             // The socket owns the timer, so the dripping stops when the connection is deleted.
             auto* drip = new QTimer(&s);
             QObject::connect(drip, &QTimer::timeout, &s, [&s] { s.write(" "); });
             drip->start(50);
         },
         true, std::chrono::milliseconds(1000)},
        {"a certificate that is not trusted",
         [](QSslSocket& s, const QByteArray&) {
             // The answer itself would be a good one, so the missing title can only come from the
             // refused certificate.
             LocalHttpsServer::answer(s, 200, jsonContentType, R"({"title":"x"})");
         },
         false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        m_server->setResponder(test.respond);
        auto client = lookup(test.trusted);
        client->setTimeLimit(test.timeLimit);
        const auto outcome = lookUpAndWait(*client, "dQw4w9WgXcQ");
        // The wait ends at one or more calls; this also catches a failure reported twice in the
        // same turn of the loop.
        EXPECT_EQ(outcome->calls, 1);
        EXPECT_EQ(outcome->title, std::nullopt);
    }
}

TEST_F(VideoTitleLookupTest, AnIdThatIsNoIdSendsNothing)
{
    auto client = lookup();
    // Put into the link, the tail would read as a further parameter. The refusal still comes
    // through the callback, and no request reaches the server.
    const auto outcome = lookUpAndWait(*client, "dQw4w9WgXcQ&format=xml");
    EXPECT_EQ(outcome->title, std::nullopt);
    EXPECT_TRUE(m_server->targets.isEmpty());
}

} // namespace
} // namespace quellora::platform
