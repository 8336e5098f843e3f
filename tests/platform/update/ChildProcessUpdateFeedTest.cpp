/*
 * Checks that a feed read through a child process gives the same answer as one read in this
 * process, and that a child which fails, says too much or runs too long gives none. askFeed drives
 * both kinds through the UpdateFeed interface and the event loop. A local HTTPS server supplies
 * the responses, and shell scripts act as the child where exit status, output size or lifetime
 * matter. The lifetime tests read the child's process id from a file it writes, then poll until
 * that process is gone.
 */
#include "platform/update/ChildProcessUpdateFeed.h"

#include "../weather/LocalHttpsServer.h"
#include "platform/update/HttpsUpdateFeed.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTcpServer>
#include <QTest>

#include <cerrno>
#include <memory>
#include <optional>
#include <string>

#include <signal.h>

namespace quellora::platform {
namespace {

using testing::LocalHttpsServer;
using testing::LocalHttpsServerTest;

// Longer than the 40 seconds in feedLimits, so a stuck child reaches the feed's own limit before
// the test stops waiting.
constexpr int childWaitMs = 60000;
const ChildProcessUpdateFeed::Limits feedLimits{HttpsUpdateFeed::maxFeedBytes, std::chrono::seconds(40)};

// An empty body optional means the feed gave no answer, and an empty string is a real answer of no
// bytes. Only calls tells whether the callback ran at all.
struct FeedAnswer {
    int calls = 0;
    std::optional<std::string> body;
};

// Asks a feed once and waits for its answer, which must come once and on a
// later turn of the loop.
std::shared_ptr<FeedAnswer> askFeed(update::UpdateFeed& feed)
{
    // Shared with the callback, so a call that comes after this function has returned still writes
    // to live memory.
    auto answer = std::make_shared<FeedAnswer>();
    feed.fetch([answer](std::optional<std::string> body) {
        ++answer->calls;
        answer->body = std::move(body);
    });
    EXPECT_EQ(answer->calls, 0) << "the answer comes on a later turn of the loop";
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer->calls > 0; }, childWaitMs));
    // One more pass of the loop gives a second, unwanted answer the chance to arrive before the
    // count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(answer->calls, 1);
    return answer;
}

class ChildProcessUpdateFeedTest : public LocalHttpsServerTest {
protected:
    void SetUp() override
    {
        // The base class goes first because the lines below use its server and identity.
        LocalHttpsServerTest::SetUp();
        QFile pem(QString::fromStdString(m_dir / "site.pem"));
        ASSERT_TRUE(pem.open(QIODevice::WriteOnly));
        pem.write(s_identity->certificate.toPem());
        // QFile buffers writes, and closing flushes them, so the child finds the whole certificate
        // when it opens the file by path.
        pem.close();
        m_server->setResponder([](QSslSocket& socket, const QByteArray& target) {
            if (target == "/version.json")
                LocalHttpsServer::answer(socket, 200, "application/json", notice);
            else if (target == "/empty.json")
                LocalHttpsServer::answer(socket, 200, "application/json", "");
            else if (target == "/large.json")
                LocalHttpsServer::answer(socket, 200, "application/json",
                                         QByteArray(HttpsUpdateFeed::maxFeedBytes + 1, ' '));
            else
                LocalHttpsServer::answer(socket, 404, "text/html", "<html>not here</html>");
        });
    }

    QString address(quint16 port, const char* target) const
    {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(port).arg(QLatin1String(target));
    }

    static inline const QByteArray notice =
        R"({"version":"1.5","build":7,"url":"https://127.0.0.1/dovrel-7.tar","sha256":null})";
    testing::TempDir m_dir;
};

TEST_F(ChildProcessUpdateFeedTest, TheChildGivesTheAnswerTheProgramsOwnCheckGives)
{
    // Listening briefly makes the system pick a free port; once closed, it has no listener and a
    // connection is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closed.serverPort();
    closed.close();
    const quint16 site = m_server->serverPort();
    const std::string trusted = m_dir / "site.pem";
    // The fixture does not create this file, so the child gets a path that holds no certificate.
    const std::string untrusted = m_dir / "none.pem";

    struct Case {
        QString url;
        std::string certificate;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {address(site, "/version.json"), trusted, notice.toStdString()},
        {address(site, "/empty.json"), trusted, std::string()},
        {address(site, "/missing.json"), trusted, std::nullopt},
        {address(site, "/large.json"), trusted, std::nullopt},
        // A server whose certificate nobody vouches for is not asked.
        {address(site, "/version.json"), untrusted, std::nullopt},
        {address(closedPort, "/version.json"), trusted, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toStdString() + " trusting " + c.certificate);
        // The certificate is added only for the trusted path, so this feed and the child start
        // from the same trust in each case.
        HttpsUpdateFeed inProcess(QUrl(c.url), updateUserAgent("1.4"));
        if (c.certificate == trusted)
            inProcess.transfer().addTrustedCertificates(s_identity->certificate.toPem());
        ChildProcessUpdateFeed child(QStringLiteral(UPDATE_FEED_CHILD_PROBE),
                                     {c.url, QString::fromStdString(c.certificate)}, feedLimits);
        const auto ownAnswer = askFeed(inProcess);
        const auto childAnswer = askFeed(child);
        EXPECT_EQ(ownAnswer->body, c.expected);
        EXPECT_EQ(childAnswer->body, c.expected);
    }
    // One request comes from each of the two feeds in the trusted case. With the untrusted
    // certificate both stop at the TLS handshake, before a path is sent.
    EXPECT_EQ(m_server->targets.count("/version.json"), 2) << "the untrusted site saw no request";
}

TEST(ChildProcessUpdateFeed, AChildThatFailsCrashesOrSaysTooMuchGivesNoAnswer)
{
    struct Case {
        QString program;
        QString script;
        std::optional<std::string> expected;
    };
    const QString shell = QStringLiteral("/bin/sh");
    // The first script is the yardstick: the next two print the same text and differ only in how
    // they end. The head command ends normally but prints one byte more than allowed.
    const std::vector<Case> cases = {
        {shell, QStringLiteral("printf '{}'"), "{}"},
        {shell, QStringLiteral("printf '{}'; exit 1"), std::nullopt},
        {shell, QStringLiteral("printf '{}'; kill -9 $$"), std::nullopt},
        {shell, QStringLiteral("head -c %1 /dev/zero").arg(HttpsUpdateFeed::maxFeedBytes + 1), std::nullopt},
        {QStringLiteral("/nonexistent/dovrel"), QString(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program.toStdString() + " " + c.script.toStdString());
        ChildProcessUpdateFeed feed(c.program, {QStringLiteral("-c"), c.script}, feedLimits);
        EXPECT_EQ(askFeed(feed)->body, c.expected);
    }
}

// The child writes its process id, then sleeps far past any limit.
struct SleepingChild {
    std::string pidFile;

    QStringList arguments() const
    {
        // exec replaces the shell and keeps its process id, so the number in the file is that of
        // sleep. Without it, ending the shell could leave sleep running.
        return {QStringLiteral("-c"),
                QStringLiteral("echo $$ > '%1'; exec sleep 600").arg(QString::fromStdString(pidFile))};
    }

    // Does not wait, and gives 0 when the file is absent or holds no number.
    pid_t writtenPid() const
    {
        QFile file(QString::fromStdString(pidFile));
        return file.open(QIODevice::ReadOnly) ? static_cast<pid_t>(file.readAll().trimmed().toInt()) : 0;
    }

    pid_t waitForPid() const
    {
        QFile file(QString::fromStdString(pidFile));
        // The shell creates the file before echo fills it, so existence alone is not enough.
        EXPECT_TRUE(QTest::qWaitFor([&] { return file.exists() && file.size() > 0; }, childWaitMs));
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        return static_cast<pid_t>(file.readAll().trimmed().toInt());
    }

    static bool ended(pid_t pid)
    {
        // Signal 0 delivers nothing and only tests whether the process exists. A zombie still
        // counts as existing, so this also waits until the child has been reaped.
        return QTest::qWaitFor([pid] { return ::kill(pid, 0) != 0 && errno == ESRCH; }, childWaitMs);
    }
};

TEST(ChildProcessUpdateFeed, AChildPastItsTimeLimitIsEndedAndGivesNoAnswer)
{
    testing::TempDir dir;
    const SleepingChild sleeper{dir / "pid"};
    ChildProcessUpdateFeed feed(QStringLiteral("/bin/sh"), sleeper.arguments(),
                                {HttpsUpdateFeed::maxFeedBytes, std::chrono::milliseconds(1500)});
    EXPECT_EQ(askFeed(feed)->body, std::nullopt);
    // On a loaded machine the limit may come before the child wrote its id:
    // it was ended then too, before it could.
    if (const pid_t pid = sleeper.writtenPid(); pid > 0) {
        EXPECT_TRUE(SleepingChild::ended(pid));
    }
}

TEST(ChildProcessUpdateFeed, AFeedThatGoesEndsItsChildWithoutAnAnswer)
{
    testing::TempDir dir;
    const SleepingChild sleeper{dir / "pid"};
    auto feed = std::make_unique<ChildProcessUpdateFeed>(QStringLiteral("/bin/sh"), sleeper.arguments(), feedLimits);
    int calls = 0;
    feed->fetch([&](std::optional<std::string>) { ++calls; });
    const pid_t pid = sleeper.waitForPid();
    // kill with 0 addresses the caller's own process group, so ended() would wait in vain on a
    // missing id.
    ASSERT_GT(pid, 0);
    feed.reset();
    EXPECT_TRUE(SleepingChild::ended(pid));
    // Lets a callback still queued by the destroyed feed run now, where the count would reveal it.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace quellora::platform
