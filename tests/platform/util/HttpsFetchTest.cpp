/*
 * Checks the HTTPS fetcher against local servers whose answers are written by each test, down to
 * raw bytes where the framing matters. A fetch hands chunks to a receiver and then reports its end
 * exactly once, on a later turn of the event loop. The end is judged on two levels: answered means
 * the whole reply arrived, ok also needs a good status. Most tests set a responder, call
 * fetchAndWait and compare that end, the body and the requests the servers recorded.
 */
#include "platform/util/HttpsFetch.h"

#include "../weather/LocalHttpsServer.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

#include <memory>
#include <optional>

namespace quellora::platform {
namespace {

using testing::LocalHttpsServer;
using testing::LocalHttpsServerTest;

// Twice the 30 s a fetch is given, so a fetch that runs into its own limit still ends within the
// wait and shows its reason.
constexpr int fetchWaitMs = 60000;

// What one fetch delivered. The calls are counted, not just flagged, so that a second end would be
// noticed.
struct Fetched {
    int calls = 0;
    HttpsFetch::End end;
    QByteArray body;
    QList<int> statuses; // of each chunk handed on
};

class HttpsFetchTest : public LocalHttpsServerTest {
protected:
    void SetUp() override
    {
        LocalHttpsServerTest::SetUp();
        // The base SetUp must come first; the fetcher then has to trust the certificate the local
        // server shows.
        m_fetch.addTrustedCertificates(s_identity->certificate.toPem());
    }

    QUrl address(const LocalHttpsServer& server, const QByteArray& target) const
    {
        // The port is chosen anew for each server, so addresses are built from the running server
        // and never written out.
        return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(server.serverPort()) + QString::fromLatin1(target));
    }

    std::shared_ptr<Fetched> fetchAndWait(const QUrl& url, std::uint64_t maxBytes = 1 << 20, bool keep = true)
    {
        // The callbacks share ownership, so a chunk or an end that comes after the wait has run
        // out still writes to live memory.
        auto fetched = std::make_shared<Fetched>();
        m_fetch.get(
            {url, maxBytes, std::chrono::milliseconds(30000)},
            [fetched, keep](int status, const QByteArray& chunk) {
                fetched->statuses.append(status);
                fetched->body += chunk;
                // Returning false tells the fetcher that the chunk could not be kept, which must
                // end the fetch with a failure.
                return keep;
            },
            [fetched](HttpsFetch::End end) {
                ++fetched->calls;
                fetched->end = std::move(end);
            });
        // A caller may therefore finish its own setup after get returns without being called back
        // in the middle of it.
        EXPECT_EQ(fetched->calls, 0) << "the end comes on a later turn of the loop";
        EXPECT_TRUE(QTest::qWaitFor([&] { return fetched->calls > 0; }, fetchWaitMs));
        EXPECT_EQ(fetched->calls, 1);
        return fetched;
    }

    HttpsFetch m_fetch;
};

TEST_F(HttpsFetchTest, StreamsOnlyTheFinalAnswerAfterARedirectOnTheSameServer)
{
    // The redirect's own body, were it handed on or counted, would spoil the
    // file or overrun the cap.
    const QByteArray file(300 * 1024, 'f');
    // The server is asked twice, first for /old and then for the address in the Location header.
    m_server->setResponder([&](QSslSocket& socket, const QByteArray& target) {
        if (target == "/old")
            LocalHttpsServer::answer(socket, 302, "text/plain", QByteArray(200 * 1024, 'r'),
                                     "Location: " + address(*m_server, "/new").toEncoded() + "\r\n");
        else
            LocalHttpsServer::answer(socket, 200, "application/octet-stream", file);
    });

    // The cap is exactly the file's 307200 bytes. Had the redirect's 204800 been counted as well,
    // the sum of 512000 would be over it.
    const auto fetched = fetchAndWait(address(*m_server, "/old"), file.size());

    EXPECT_TRUE(fetched->end.ok()) << fetched->end.failure;
    EXPECT_EQ(m_server->targets, (QList<QByteArray>{"/old", "/new"}));
    EXPECT_EQ(fetched->body, file);
    // Every chunk handed on carried status 200, so nothing of the 302 answer reached the receiver.
    EXPECT_EQ(fetched->statuses.count(200), fetched->statuses.size());
}

TEST_F(HttpsFetchTest, LoadsTheNetworkModuleOnTheFirstFetchOnly)
{
    // A fetcher of its own, as this test has to see one that has not fetched anything yet.
    HttpsFetch fetch;
    fetch.addTrustedCertificates(s_identity->certificate.toPem());
    EXPECT_FALSE(fetch.loaded()) << "nothing is loaded before a fetch needs it";
    m_server->setResponder(
        [](QSslSocket& socket, const QByteArray&) { LocalHttpsServer::answer(socket, 200, "text/plain", "here"); });
    std::optional<HttpsFetch::End> end;
    fetch.collect({address(*m_server, "/"), 1024, std::chrono::milliseconds(30000)},
                  [&end](HttpsFetch::End ended, QByteArray) { end = std::move(ended); });
    // Loading happens within the call that needs it, before the event loop turns, while the answer
    // is still to come.
    EXPECT_TRUE(fetch.loaded());
    ASSERT_TRUE(QTest::qWaitFor([&] { return end.has_value(); }, fetchWaitMs));
    EXPECT_TRUE(end->ok()) << "the certificates given before the module came are trusted: " << end->failure;
}

TEST_F(HttpsFetchTest, AMissingModuleFailsEveryFetchLaterWithoutSendingAnything)
{
    QTemporaryDir folder;
    const std::string bogus = folder.filePath(QStringLiteral("libquellora_network.so")).toStdString();
    // The file exists but is no library, so it is the loading that fails and not the search for
    // the file.
    std::ofstream(bogus) << "not a library";
    testing::LogCapture log;
    auto fetch = std::make_unique<HttpsFetch>(nullptr, std::vector<std::string>{bogus});
    std::vector<HttpsFetch::End> ends;
    // Two fetches, to show that a failed load is remembered: both end with the reason, yet only
    // one line is logged.
    for (int i = 0; i < 2; ++i)
        fetch->collect({address(*m_server, "/"), 1024, std::chrono::milliseconds(30000)},
                       [&ends](HttpsFetch::End end, QByteArray) { ends.push_back(std::move(end)); });
    EXPECT_TRUE(ends.empty()) << "the end comes on a later turn of the loop";
    ASSERT_TRUE(QTest::qWaitFor([&] { return ends.size() == 2; }, fetchWaitMs));
    for (const auto& end : ends) {
        EXPECT_FALSE(end.answered());
        EXPECT_NE(end.failure.find("network module is missing"), std::string::npos) << end.failure;
    }
    EXPECT_EQ(log.count("Dovrel: loading the network module"), 1u) << ::testing::PrintToString(log.lines);
    // Without the module there is no request, so the server must have seen none.
    EXPECT_TRUE(m_server->targets.isEmpty());

    // A fetch dropped with its object never ends.
    bool ended = false;
    fetch->collect({address(*m_server, "/"), 1024, std::chrono::milliseconds(30000)},
                   [&ended](HttpsFetch::End, QByteArray) { ended = true; });
    // Destroying the fetcher first and then delivering the posted events gives a queued end its
    // chance to run; it must have gone with the object.
    fetch.reset();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(ended);
}

TEST_F(HttpsFetchTest, AnErrorStatusIsAWholeAnswerButNotOk)
{
    m_server->setResponder([](QSslSocket& socket, const QByteArray&) {
        LocalHttpsServer::answer(socket, 503, "text/plain", "try later");
    });

    const auto fetched = fetchAndWait(address(*m_server, "/"));

    // The body and status arrive in full, so a caller can read what the server said, while ok
    // stays false for a 503.
    EXPECT_TRUE(fetched->end.answered()) << fetched->end.failure;
    EXPECT_FALSE(fetched->end.ok());
    EXPECT_EQ(fetched->end.status, 503);
    EXPECT_EQ(fetched->body, "try later");
}

TEST_F(HttpsFetchTest, WhatTheRulesRefuseEndsWithAReasonAndNothingSentAstray)
{
    // It shows the same trusted certificate and differs only in its port, so nothing but the
    // redirect rule can turn it down.
    LocalHttpsServer elsewhere(*s_identity);
    ASSERT_TRUE(elsewhere.start());
    elsewhere.setResponder(
        [](QSslSocket& socket, const QByteArray&) { LocalHttpsServer::answer(socket, 200, "text/plain", "x"); });
    // Listens without ever speaking, so a connection attempt would stay pending and be seen at the
    // end.
    QTcpServer plain;
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost));
    const QByteArray plainAddress = "http://127.0.0.1:" + QByteArray::number(plain.serverPort());

    struct Case {
        const char* name;
        QByteArray location;     // the server redirects there; it answers when empty
        std::optional<QUrl> url; // fetched instead of the server when set
        bool keep = true;
        std::string reason;
    };
    // The first two are refused for their address alone, the next two for where the redirect
    // leads, and the last because the receiver returns false.
    const Case cases[] = {
        {"a plain HTTP address", {}, QUrl(QString::fromLatin1(plainAddress + "/")), true, "no https address"},
        {"no address", {}, QUrl(), true, "no https address"},
        {"a redirect to another server", address(elsewhere, "/").toEncoded(), {}, true, "another server"},
        {"a redirect to plain HTTP", plainAddress + "/", {}, true, "insecure redirect"},
        {"a receiver that cannot keep the answer", {}, {}, false, "could not be kept"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        m_server->setResponder([&](QSslSocket& socket, const QByteArray&) {
            if (test.location.isEmpty())
                LocalHttpsServer::answer(socket, 200, "text/plain", "the answer");
            else
                LocalHttpsServer::answer(socket, 307, "text/plain", "moved", "Location: " + test.location + "\r\n");
        });

        // A case with an address of its own, even an empty one, does not use the server; the
        // optional tells an empty address from none given.
        const auto fetched = fetchAndWait(test.url.value_or(address(*m_server, "/")), 1 << 20, test.keep);

        EXPECT_FALSE(fetched->end.answered());
        EXPECT_NE(fetched->end.failure.find(test.reason), std::string::npos) << fetched->end.failure;
    }
    // Checked once after all the cases: neither the other server nor the plain port was contacted
    // by any of them.
    EXPECT_TRUE(elsewhere.targets.isEmpty());
    EXPECT_FALSE(plain.hasPendingConnections());
}

TEST_F(HttpsFetchTest, ABodyThatCannotBeDecompressedIsNoAnswerUnderAGoodStatus)
{
    struct Case {
        const char* name;
        int status;
        QByteArray encoding;
        bool answered;
    };
    const Case cases[] = {
        {"gzip that is no gzip", 200, "gzip", false},
        {"deflate that is no deflate", 200, "deflate", false},
        // An error status is an answer whatever its body is like.
        {"an error page that is no gzip", 404, "gzip", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Plain JSON sent under a compression header, so undoing the compression must fail
        // although the bytes all arrive.
        const QByteArray body = R"({"current": {"temperature_2m": 3}})";
        m_server->setResponder([&](QSslSocket& socket, const QByteArray&) {
            LocalHttpsServer::answer(socket, c.status, "application/json", body,
                                     "Content-Encoding: " + c.encoding + "\r\n");
        });

        const auto fetched = fetchAndWait(address(*m_server, "/v1/forecast"));

        // Under a 200 the broken body means no answer, but under a 404 the status already says
        // enough. Neither is ok.
        EXPECT_EQ(fetched->end.answered(), c.answered) << fetched->end.failure;
        EXPECT_FALSE(fetched->end.ok());
        if (!c.answered) {
            EXPECT_FALSE(fetched->end.failure.empty());
        }
    }
}

// A forecast-like body that does not shrink to nothing when compressed.
QByteArray forecastBody(int size)
{
    QByteArray body = R"({"hourly": {"temperature_2m": [)";
    // A fixed seed gives the same bytes in every run. The unsigned arithmetic wraps around by
    // definition, so the sequence does not depend on the platform.
    std::uint32_t state = 12345;
    while (body.size() < size - 3) {
        state = state * 1103515245u + 12345u;
        // Values run from 0 to 39.99 in steps of a hundredth, varied enough to keep the compressed
        // form large.
        body += QByteArray::number((state >> 8) % 4000 / 100.0) + ",";
    }
    // The last comma goes before the brackets are closed. A shorter text is then padded with
    // spaces, which JSON allows at its end, and a longer one is left whole.
    body.chop(1);
    return (body + "]}}").leftJustified(size, ' ');
}

QByteArray gzipped(const QByteArray& bytes)
{
    QProcess gzip;
    // With -c the result goes to standard output, and -n leaves out name and time, so equal input
    // gives equal bytes.
    gzip.start(QStringLiteral("gzip"), {QStringLiteral("-c"), QStringLiteral("-n")});
    if (!gzip.waitForStarted())
        return {};
    gzip.write(bytes);
    // Tells gzip that the input is over. Without it the tool would wait for more and the wait
    // below would run into its time limit.
    gzip.closeWriteChannel();
    gzip.waitForFinished();
    return gzip.readAllStandardOutput();
}

TEST_F(HttpsFetchTest, ABodyCutShortIsNoAnswerInAnyEncoding)
{
    const QByteArray plain = forecastBody(111000);
    const QByteArray packed = gzipped(plain);
    // Catches a missing tool, for which the helper gives empty bytes, and makes sure that half of
    // the packed body is a real part of it.
    ASSERT_GT(packed.size(), 1000) << "the gzip tool made nothing";
    struct Case {
        const char* name;
        QByteArray body;
        QByteArray encoding;
        qsizetype sent;
        bool answered;
    };
    // The cut cases announce the full length but send half of it. The last case shows that gzip
    // under a 200 is refused even when every byte arrives.
    const Case cases[] = {
        {"a whole plain body", plain, {}, plain.size(), true},
        {"a plain body cut short", plain, {}, plain.size() / 2, false},
        // A server that sends gzip though it was not asked for.
        {"a gzip body cut short", packed, "gzip", packed.size() / 2, false},
        {"a whole gzip body", packed, "gzip", packed.size(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written by hand because the announced length and the bytes sent have to differ.
        m_server->setResponder([&](QSslSocket& socket, const QByteArray&) {
            // The whole length announced, then the connection ends after what was sent.
            socket.write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                         + QByteArray::number(c.body.size()) + "\r\n"
                         + (c.encoding.isEmpty() ? QByteArray() : "Content-Encoding: " + c.encoding + "\r\n")
                         + "Connection: close\r\n\r\n" + c.body.left(c.sent));
            // Closes in order once the pending data is out, so the cut cases fail for the missing
            // bytes and not for a broken connection.
            socket.disconnectFromHost();
        });

        const auto fetched = fetchAndWait(address(*m_server, "/v1/forecast"));

        EXPECT_EQ(fetched->end.answered(), c.answered) << fetched->end.failure;
        // Each case here has status 200, so ok and answered must agree.
        EXPECT_EQ(fetched->end.ok(), c.answered);
        if (c.answered) {
            EXPECT_EQ(fetched->body, plain);
        } else {
            EXPECT_FALSE(fetched->end.failure.empty());
        }
    }
}

QByteArray inChunks(const QByteArray& body, bool withLastChunk)
{
    QByteArray coded;
    for (qsizetype at = 0; at < body.size(); at += 8192) {
        const QByteArray piece = body.mid(at, 8192);
        // Each chunk states its size in hex: a body of 111000 bytes gives 13 chunks of "2000" and
        // a last one of "1198", which is 4504 bytes.
        coded += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
    }
    // A chunk of size 0 marks the end. Left out, all the data is there but nothing says that it is
    // complete.
    return withLastChunk ? coded + "0\r\n\r\n" : coded;
}

TEST_F(HttpsFetchTest, OnlyAnAnswerKnownToBeWholeIsAnAnswer)
{
    // The end of the connection proves nothing: an answer is whole only when
    // its framing says so.
    const QByteArray body = forecastBody(111000);
    // Has no line end yet, so the cases can finish it, repeat it or turn it into a list.
    const QByteArray length = "Content-Length: " + QByteArray::number(body.size());
    const QByteArray lengthTwiceInOne = length + ", " + QByteArray::number(body.size()) + "\r\n";
    const QByteArray chunked = "Transfer-Encoding: chunked\r\n";
    struct Case {
        const char* name;
        int status;
        QByteArray headers;
        QByteArray sent;
        bool closeNotify; // a clean TLS end, or the connection just drops
        bool answered;
        std::string reason; // any failure will do when empty
    };
    // Wholeness and the kind of ending are varied apart from each other: a stated length or a last
    // chunk suffices even when the connection drops, while a clean end does not help without one.
    // Doubtful lengths are refused even if they agree, and so is 0x1B198, which is 111000 in hex.
    const Case cases[] = {
        {"one length, the whole body", 200, length + "\r\n", body, false, true, {}},
        {"no length, the whole body, a clean end", 200, {}, body, true, false, "states no length"},
        {"no length, half the body, dropped", 200, {}, body.left(body.size() / 2), false, false, "states no length"},
        {"a list of equal lengths, part of the body", 200, lengthTwiceInOne, body.left(50000), true, false,
         "not one number"},
        {"a list of equal lengths, the whole body", 200, lengthTwiceInOne, body, true, false, "not one number"},
        {"the length twice", 200, length + "\r\n" + length + "\r\n", body, true, false, "not one number"},
        {"a length that is no number", 200, "Content-Length: 0x1B198\r\n", body, true, false, "not one number"},
        {"chunked, to the last chunk", 200, chunked, inChunks(body, true), false, true, {}},
        {"chunked, cut inside a chunk", 200, chunked, inChunks(body, true).left(body.size() / 2), false, false, {}},
        {"chunked, without the last chunk", 200, chunked, inChunks(body, false), true, false, {}},
        // An error page is read too.
        {"an error page without a length", 503, {}, "try later", true, false, "states no length"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_server->setResponder([&](QSslSocket& socket, const QByteArray&) {
            // The status line and headers are put together by hand, so that missing, doubled or
            // malformed framing goes out exactly as the case gives it.
            socket.write("HTTP/1.1 " + QByteArray::number(c.status) + " Test\r\nContent-Type: application/json\r\n"
                         + c.headers + "Connection: close\r\n\r\n" + c.sent);
            // Either ending comes after the data has been sent, so a case differs in how the
            // connection closes and not in how much arrives.
            if (c.closeNotify)
                socket.disconnectFromHost();
            else
                LocalHttpsServer::dropOnceSent(socket);
        });

        const auto fetched = fetchAndWait(address(*m_server, "/v1/forecast"));

        EXPECT_EQ(fetched->end.answered(), c.answered) << fetched->end.failure;
        if (c.answered) {
            EXPECT_TRUE(fetched->end.ok());
            EXPECT_EQ(fetched->body, body);
        } else {
            EXPECT_FALSE(fetched->end.failure.empty());
            // An empty reason is found at position 0 of any text, so such cases pass here with
            // whatever failure was given; the check above makes sure there is one.
            EXPECT_NE(fetched->end.failure.find(c.reason), std::string::npos) << fetched->end.failure;
        }
    }
}

} // namespace
} // namespace quellora::platform
