/*
 * Runs ForecastClient against a local HTTPS server and checks the requests it sends, the forecasts
 * it hands back and what it does when there is none. A test sets a responder on the server, starts
 * a fetch and runs Qt's event loop until the callback has filled a shared Outcome. The targets
 * recorded by the server show which requests reached it. A failed fetch still calls back once,
 * with no forecast; its reason is read from lastFailure, and the log has to stay empty. The last
 * tests destroy the client at various moments and check that no callback follows.
 */
#include "platform/weather/ForecastClient.h"

#include "LocalHttpsServer.h"

#include "core/weather/ForecastParsing.h"
#include "support/Fixtures.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

namespace quellora::platform {
namespace {

using testing::LocalHttpsServer;
using testing::LocalHttpsServerTest;
using testing::LogCapture;
using testing::readFixture;

// An upper bound only: qWaitFor returns as soon as its condition holds, so a passing test does not
// spend this time.
constexpr int forecastWaitMs = 60000;
const QByteArray jsonContentType = "application/json; charset=utf-8";

// An empty forecast can mean "not yet" or "failed", and calls tells the two apart. As a count and
// not a flag, it also shows a callback that runs twice.
struct Outcome {
    int calls = 0;
    std::optional<WeatherInfo> forecast;
};

QByteArray fixture(const char* name)
{
    return QByteArray::fromStdString(readFixture(name));
}

class ForecastClientTest : public LocalHttpsServerTest {
protected:
    // Without the added certificate the handshake with the test server fails, as the last case of
    // the unusable answers shows. The port is read here, so the server must already be listening.
    std::unique_ptr<ForecastClient> trustingClient()
    {
        auto client = std::make_unique<ForecastClient>(QStringLiteral("127.0.0.1"), m_server->serverPort());
        client->addTrustedCertificates(s_identity->certificate.toPem());
        return client;
    }

    // Returns at once, before any answer. The callback holds its own share of the Outcome, so a
    // late call still has somewhere to write after the test has let go of it.
    static std::shared_ptr<Outcome> fetch(ForecastClient& client, double latitude, double longitude, std::string city)
    {
        auto outcome = std::make_shared<Outcome>();
        client.fetch(latitude, longitude, std::move(city), [outcome](std::optional<WeatherInfo> forecast) {
            ++outcome->calls;
            outcome->forecast = std::move(forecast);
        });
        return outcome;
    }

    static std::shared_ptr<Outcome> fetchAndWait(ForecastClient& client, std::string city = "Paris")
    {
        auto outcome = fetch(client, 48.8566, 2.3522, std::move(city));
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void. After a timeout the caller gets an Outcome with calls still at 0.
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome->calls > 0; }, forecastWaitMs));
        return outcome;
    }

    // The target must begin with a slash, as it follows the port directly.
    QByteArray httpsAddress(const QByteArray& target) const
    {
        return "https://127.0.0.1:" + QByteArray::number(m_server->serverPort()) + target;
    }
};

TEST_F(ForecastClientTest, SendsTheForecastQueryAndReadsTheAnswer)
{
    const QByteArray week = fixture("weather/week.json");
    m_server->setResponder(
        [&](QSslSocket& socket, const QByteArray&) { LocalHttpsServer::answer(socket, 200, jsonContentType, week); });
    LogCapture log;
    auto client = trustingClient();

    const auto outcome = fetchAndWait(*client);

    ASSERT_EQ(m_server->targets.size(), 1);
    // Coordinates go out rounded to two decimals: 48.8566 becomes 48.86 and 2.3522 becomes 2.35.
    EXPECT_EQ(m_server->targets[0].toStdString(),
              "/v1/forecast?latitude=48.86&longitude=2.35&current=temperature_2m,weather_code,is_day"
              "&daily=weather_code,temperature_2m_max,temperature_2m_min,precipitation_probability_max"
              "&hourly=temperature_2m,weather_code,precipitation_probability,is_day&forecast_days=7&timezone=auto");
    // Two empty results would compare equal below, so the forecast must be shown to exist first.
    ASSERT_TRUE(outcome->forecast);
    // The expected value comes from parsing the same bytes directly, so this checks what the
    // client passes on and not the parser.
    EXPECT_EQ(outcome->forecast, parseForecast(week.toStdString(), "Paris"));
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ForecastClientTest, AGermanUserStillSendsDecimalPoints)
{
    // setlocale returns a pointer to text that a later call may overwrite, so the name is copied
    // before the locale changes.
    const std::string savedC = std::setlocale(LC_ALL, nullptr);
    const QLocale savedQt;
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the German locale is missing (locales-all)";
    // Qt keeps a default locale apart from the C one, and a number could be formatted through
    // either, so both are switched.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.2f", -33.8688);
    EXPECT_STREQ(probe, "-33,87"); // the locale is really in effect

    m_server->setResponder([](QSslSocket& socket, const QByteArray&) {
        LocalHttpsServer::answer(socket, 200, jsonContentType, fixture("weather/week.json"));
    });
    auto client = trustingClient();
    const auto outcome = fetch(*client, -33.8688, 151.2093, "Sydney");
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcome->calls > 0; }, forecastWaitMs));
    // Both locales are put back before the ASSERT below, which leaves the test on failure and
    // would otherwise carry German settings into later ones.
    std::setlocale(LC_ALL, savedC.c_str());
    QLocale::setDefault(savedQt);

    ASSERT_EQ(m_server->targets.size(), 1);
    EXPECT_TRUE(m_server->targets[0].startsWith("/v1/forecast?latitude=-33.87&longitude=151.21&current="))
        << m_server->targets[0].toStdString();
    EXPECT_TRUE(outcome->forecast);
}

TEST_F(ForecastClientTest, AForecastUnderAnHttpErrorStatusIsStillUsed)
{
    const QByteArray week = fixture("weather/week.json");
    m_server->setResponder(
        [&](QSslSocket& socket, const QByteArray&) { LocalHttpsServer::answer(socket, 503, jsonContentType, week); });
    auto client = trustingClient();

    const auto outcome = fetchAndWait(*client);

    // The body decides and not the status: a forecast sent with 503 counts, while the HTML page
    // sent with 500 in a later test does not.
    EXPECT_EQ(outcome->forecast, parseForecast(week.toStdString(), "Paris"));
}

TEST_F(ForecastClientTest, ARedirectThatStaysOnHttpsIsFollowed)
{
    const QByteArray week = fixture("weather/week.json");
    // The first request is sent on to another path of the same server, and the request for that
    // path gets the forecast. Both are recorded, hence the two targets below.
    m_server->setResponder([&](QSslSocket& socket, const QByteArray& target) {
        if (target.startsWith("/v1/forecast?"))
            LocalHttpsServer::answer(socket, 302, "text/plain", "moved",
                                     "Location: " + httpsAddress("/moved/forecast") + "\r\n");
        else
            LocalHttpsServer::answer(socket, 200, jsonContentType, week);
    });
    auto client = trustingClient();

    const auto outcome = fetchAndWait(*client);

    ASSERT_EQ(m_server->targets.size(), 2);
    EXPECT_EQ(m_server->targets[1], "/moved/forecast");
    EXPECT_EQ(outcome->forecast, parseForecast(week.toStdString(), "Paris"));
}

TEST_F(ForecastClientTest, UnsafeOrUnusableAnswersGiveNoForecastSilently)
{
    // Where a redirect to plain HTTP would land, if it were followed.
    QTcpServer plainServer;
    ASSERT_TRUE(plainServer.listen(QHostAddress::LocalHost));
    const QByteArray plainAddress = "http://127.0.0.1:" + QByteArray::number(plainServer.serverPort());
    // One byte more than the client accepts: 2097153 blanks for the 2097152 bytes named in the
    // expected reasons.
    const QByteArray overCap(static_cast<qsizetype>(maxForecastBodyBytes) + 1, ' ');
    // Another server, trusted and with a forecast ready: a redirect there
    // would hand it the user's coordinates.
    LocalHttpsServer elsewhere(*s_identity);
    ASSERT_TRUE(elsewhere.start());
    elsewhere.setResponder([&](QSslSocket& socket, const QByteArray&) {
        LocalHttpsServer::answer(socket, 200, jsonContentType, fixture("weather/week.json"));
    });
    const QByteArray elsewhereAddress = "https://127.0.0.1:" + QByteArray::number(elsewhere.serverPort());

    struct Case {
        const char* name;
        LocalHttpsServer::Responder respond;
        std::string reason; // a part of the client's reason
        bool trusted = true;
        std::chrono::milliseconds timeLimit = ForecastClient::defaultTimeLimit;
    };
    const std::vector<Case> cases = {
        {"an HTML error page",
         [&](QSslSocket& socket, const QByteArray&) {
             // The expected reason holds the length of this fixture, so editing the page means
             // changing the 159 as well.
             LocalHttpsServer::answer(socket, 500, "text/html", fixture("weather/error-page.html"));
         },
         "(HTTP 500, 159 bytes) is not a forecast"},
        {"a body over the cap, announced",
         [&](QSslSocket& socket, const QByteArray&) {
             LocalHttpsServer::answer(socket, 200, jsonContentType, overCap);
         },
         "announces more than 2097152 bytes"},
        {"a body over the cap, unannounced",
         [&](QSslSocket& socket, const QByteArray&) {
             // With no Content-Length the body ends where the connection closes, so its size shows
             // only while it is being read.
             socket.write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n");
             socket.write(overCap);
             // Closes once the pending bytes are written, so the body is not cut off here.
             socket.disconnectFromHost();
         },
         "larger than 2097152 bytes"},
        {"a server that stops answering halfway",
         [](QSslSocket& socket, const QByteArray&) {
             // Announces 1000 bytes and sends 5, leaving the connection open. Only the client's
             // time limit can end this wait.
             socket.write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1000\r\n\r\n{\"cur");
         },
         "no complete answer within 1000 ms", true, std::chrono::milliseconds(1000)},
        {"a server that keeps trickling, never idle for long",
         [](QSslSocket& socket, const QByteArray&) {
             socket.write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000\r\n\r\n");
             // One blank every 50 ms makes about 20 of the 100000 bytes within the 1000 ms limit.
             // A limit on idle time would start afresh with each blank, so the limit must span the
             // whole exchange. The timer belongs to the socket and goes with it.
             auto* drip = new QTimer(&socket);
             QObject::connect(drip, &QTimer::timeout, &socket, [&socket] { socket.write(" "); });
             drip->start(50);
         },
         "no complete answer within 1000 ms", true, std::chrono::milliseconds(1000)},
        {"a redirect to plain HTTP",
         [&](QSslSocket& socket, const QByteArray&) {
             // The expected reason leaves out its first letter, so it matches with a capital or
             // without.
             LocalHttpsServer::answer(socket, 301, "text/plain", "moved",
                                      "Location: " + plainAddress + "/v1/forecast\r\n");
         },
         "nsecure redirect"},
        {"a redirect to another server",
         [&](QSslSocket& socket, const QByteArray&) {
             LocalHttpsServer::answer(socket, 302, "text/plain", "moved",
                                      "Location: " + elsewhereAddress + "/v1/forecast\r\n");
         },
         "another server"},
        {"a certificate that is not trusted",
         [](QSslSocket& socket, const QByteArray&) { LocalHttpsServer::answer(socket, 200, jsonContentType, "{}"); },
         "SSL", false},
    };

    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        m_server->setResponder(test.respond);
        LogCapture log;
        auto client = std::make_unique<ForecastClient>(QStringLiteral("127.0.0.1"), m_server->serverPort());
        // For the untrusted case the handshake fails before a request is sent, so its responder's
        // answer plays no part.
        if (test.trusted)
            client->addTrustedCertificates(s_identity->certificate.toPem());
        client->setTimeLimit(test.timeLimit);

        const auto outcome = fetchAndWait(*client);

        EXPECT_EQ(outcome->forecast, std::nullopt);
        EXPECT_EQ(outcome->calls, 1);
        EXPECT_TRUE(log.lines.empty());
        // All cases end in the same empty forecast. Only the reason shows that a case failed for
        // the cause it was written for, and not, say, by running out of time.
        EXPECT_NE(client->lastFailure().find(test.reason), std::string::npos) << client->lastFailure();
    }
    // This server never takes up a connection, so one made by a followed redirect would still be
    // pending here. The other server would have recorded a target.
    EXPECT_FALSE(plainServer.hasPendingConnections());
    EXPECT_TRUE(elsewhere.targets.isEmpty());
}

TEST_F(ForecastClientTest, OverlappingFetchesEachGetTheirOwnAnswer)
{
    const QByteArray week = fixture("weather/week.json");
    // QPointer turns null when its socket is deleted, so a connection that is gone by the time of
    // the answers is skipped.
    QList<QPointer<QSslSocket>> waiting;
    // Hold the first request until the second has arrived, then answer in
    // the opposite order.
    m_server->setResponder([&](QSslSocket& socket, const QByteArray&) {
        waiting.append(&socket);
        // Nothing is answered until both requests are in, so a client that sent them one after the
        // other would run into its time limit.
        if (waiting.size() < 2)
            return;
        for (auto it = waiting.rbegin(); it != waiting.rend(); ++it)
            if (*it)
                LocalHttpsServer::answer(**it, 200, jsonContentType, week);
    });
    auto client = trustingClient();

    const auto paris = fetch(*client, 48.8566, 2.3522, "Paris");
    const auto sydney = fetch(*client, -33.8688, 151.2093, "Sydney");
    ASSERT_TRUE(QTest::qWaitFor([&] { return paris->calls > 0 && sydney->calls > 0; }, forecastWaitMs));

    ASSERT_EQ(m_server->targets.size(), 2);
    // The requests may arrive in either order. Comparing the two results with != holds when
    // exactly one of them is the Paris request.
    EXPECT_TRUE(m_server->targets[0].contains("latitude=48.86&") != m_server->targets[1].contains("latitude=48.86&"));
    EXPECT_TRUE(m_server->targets[0].contains("latitude=-33.87&") || m_server->targets[1].contains("latitude=-33.87&"));
    // Both answers carry the same bytes, so the city is what ties a result to its own fetch.
    EXPECT_EQ(paris->forecast, parseForecast(week.toStdString(), "Paris"));
    EXPECT_EQ(sydney->forecast, parseForecast(week.toStdString(), "Sydney"));
    EXPECT_EQ(paris->calls, 1);
    EXPECT_EQ(sydney->calls, 1);
}

TEST_F(ForecastClientTest, AnAddressThatCannotBeFormedGivesNoForecastButNeverInsideFetch)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        QString host;
        double latitude;
    };
    // The first two rows have a good host and a latitude that is no number or lies beyond 90. The
    // others have a good latitude and a host that cannot be used as it stands: put into an address
    // as text, the third would make the part before its slash the server.
    for (const auto& [host, latitude] : std::vector<Case>{{QStringLiteral("127.0.0.1"), nan},
                                                          {QStringLiteral("127.0.0.1"), 91.0},
                                                          {QStringLiteral("evil.example/steal?x=@127.0.0.1"), 48.0},
                                                          {QStringLiteral("a b"), 48.0},
                                                          {QString(), 48.0}}) {
        SCOPED_TRACE(host.toStdString() + " " + std::to_string(latitude));
        LogCapture log;
        ForecastClient client(host, m_server->serverPort());

        const auto outcome = fetch(client, latitude, 2.35, "Paris");
        // Even a fetch refused at once reports from the event loop, so a caller is never called
        // back before fetch has returned.
        EXPECT_EQ(outcome->calls, 0);

        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome->calls > 0; }, forecastWaitMs));
        EXPECT_EQ(outcome->forecast, std::nullopt);
        EXPECT_TRUE(log.lines.empty());
        EXPECT_FALSE(client.lastFailure().empty());
    }
    // The port is the real server's and two of the hosts are right, so a request sent despite the
    // bad latitude would show here.
    EXPECT_TRUE(m_server->targets.isEmpty());
}

TEST_F(ForecastClientTest, ADestroyedClientNeverCallsBack)
{
    m_server->setResponder([](QSslSocket&, const QByteArray&) {}); // never answers
    auto client = trustingClient();
    const auto inFlight = fetch(*client, 48.8566, 2.3522, "Paris");
    // Waits for the request to reach the server, so that the client is destroyed with an exchange
    // truly under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server->targets.size() == 1; }, forecastWaitMs));
    // Leaves a second kind of callback pending: this fetch is refused without a request, and its
    // report is still queued when the client goes.
    const auto refused = fetch(*client, std::nan(""), 2.35, "Paris");

    client.reset();

    // The dropped request closes its connection; by then anything the client
    // had queued has run too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server->closedConnections == 1; }, forecastWaitMs));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // The test still holds both Outcomes, so a late callback would be counted here.
    EXPECT_EQ(inFlight->calls, 0);
    EXPECT_EQ(refused->calls, 0);
}

TEST_F(ForecastClientTest, AClientDestroyedWhileReadingAnAnswerNeverCallsBackAfterwards)
{
    const QByteArray week = fixture("weather/week.json");
    m_server->setResponder(
        [&](QSslSocket& socket, const QByteArray&) { LocalHttpsServer::answer(socket, 200, jsonContentType, week); });
    // Each round lets go of the client at a slightly later point of the same
    // exchange: while the answer is on its way, being read, or delivered.
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        auto client = trustingClient();
        const auto outcome = fetch(*client, 48.8566, 2.3522, "Paris");
        // The server is shared by all rounds and its counts add up, hence round + 1 here and for
        // the closed connections below.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_server->targets.size() == round + 1; }, forecastWaitMs));
        // Round 0 destroys the client with no further turn of the event loop, and round 4 after
        // four.
        for (int turn = 0; turn < round; ++turn)
            QCoreApplication::processEvents();

        // How far the exchange has come varies, so the callback may or may not have run by now.
        // What counts is that the number does not change once the client is gone.
        const int callsBefore = outcome->calls;
        client.reset();

        ASSERT_TRUE(QTest::qWaitFor([&] { return m_server->closedConnections == round + 1; }, forecastWaitMs));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(outcome->calls, callsBefore);
    }
}

} // namespace
} // namespace quellora::platform
