/*
 * Runs the whole update path against a local HTTPS server: reading the feed, fetching and checking
 * the archive, staging it beside the install, swapping the folders and starting the new program.
 * Each test builds an installer with recorded callbacks, lets the feed check hand it the notice,
 * then calls install and turns the event loop until something observable happens. The fixture's
 * flags are read through closures at the moment they are needed, so a test can change the outcome
 * halfway. Failures are told apart by the logged reason, the opened page, the build record and
 * what is left in the apps folder.
 */
#include "platform/update/UpdateInstall.h"

#include "../weather/LocalHttpsServer.h"
#include "ReleaseKit.h"
#include "core/update/UpdateChecker.h"
#include "platform/update/HttpsUpdateFeed.h"
#include "platform/update/StagedTree.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include <filesystem>

#include <sys/stat.h>

namespace quellora::platform {
namespace {

using testing::LocalHttpsServer;
using testing::TestCertificate;
namespace fs = std::filesystem;

// Milliseconds. Waiting stops as soon as its condition holds, so the generous limit costs time
// only when a test fails.
constexpr int wait = 60000;

// A local update site serving a release of build 7 to an install of build 6
// in a temporary folder; the program's start and exit are recorded, and its
// relaunch really runs the new bin/dovrel, which leaves a marker.
class UpdateInstallTest : public ::testing::Test {
protected:
    // One certificate serves the whole suite. Without it SetUp fails every test with a message
    // instead of leaving them to fail in the TLS handshake.
    static void SetUpTestSuite() { s_identity = TestCertificate::create(); }
    static void TearDownTestSuite() { s_identity.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_identity) << "the openssl tool is needed";
        auto key = testing::SigningKey::create(m_base.path(), "release");
        ASSERT_TRUE(key);
        m_key = *key;
        m_server = std::make_unique<LocalHttpsServer>(*s_identity);
        // The server has to run before the release is made, since its port is part of the
        // archive's address in the notice.
        ASSERT_TRUE(m_server->start());
        const std::string site = "https://127.0.0.1:" + std::to_string(m_server->serverPort());
        m_site = site;
        m_feedUrl = site + "/version.json";
        fs::create_directories(m_base / "apps");
        // Both builds write to the same marker file, so the number in its text tells which of the
        // two programs ran.
        testing::makeInstallFolder(m_install, 6, m_marker);
        testing::makeInstallFolder(m_base / "new", 7, m_marker);
        const auto notice =
            testing::makeRelease(m_base / "new", "1.5", 7, site + "/dovrel-7.tar", m_key, m_base / "out");
        ASSERT_TRUE(notice);
        m_noticeText = QByteArray::fromStdString(*notice);
        QFile archive(QString::fromStdString(m_base / "out/dovrel-7.tar"));
        ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
        m_archive = archive.readAll();
        // The answers are chosen from the members at the time of each request, so a test may
        // change the notice, the status or the headers after SetUp and the next request sees it.
        m_server->setResponder([this](QSslSocket& socket, const QByteArray& target) {
            if (target == "/version.json")
                LocalHttpsServer::answer(socket, 200, "application/json", m_noticeText);
            else if (target == "/dovrel-7.tar" && m_archiveStatus == 200)
                LocalHttpsServer::answer(socket, 200, "application/x-tar", m_archive);
            else if (target == "/dovrel-7.tar")
                LocalHttpsServer::answer(socket, m_archiveStatus, "text/plain", "no", m_archiveHeaders);
            else if (target == "/moved.tar")
                LocalHttpsServer::answer(socket, 302, "text/plain", "moved",
                                         "Location: " + QByteArray::fromStdString(m_site) + "/dovrel-7.tar\r\n");
            else
                LocalHttpsServer::answer(socket, 404, "text/plain", "no");
        });
    }

    std::unique_ptr<UpdateInstall> makeInstall()
    {
        // Build 6 is the running one and only the release key is accepted. The ringing and snooze
        // questions are asked through the callbacks each time, so flags changed after this call
        // still count.
        auto install = std::make_unique<UpdateInstall>(UpdateInstall::Services{
            .installFolder = m_install,
            .currentBuild = 6,
            .feedUrl = m_feedUrl,
            .publicKeys = {m_key.publicRaw},
            .isRingingActive = [this] { return m_ringing; },
            .isSnoozePending = [this] { return m_snoozing; },
            .openPage = [this](const std::string& url) { m_opened.push_back(url); },
            .stopGuards = [this] { ++m_guardsStopped; },
            .startDetached =
                [this](const QString& program, const QStringList& arguments) {
                    // The attempt is recorded before m_canStart is looked at, so a refused start
                    // can be told from one that was never tried.
                    m_started.push_back(program);
                    return m_canStart && startDetachedProgram(program, arguments);
                },
            .quit = [this] { ++m_quits; },
            .canReplace = {},
        });
        // The transfer knows nothing of the test's certificate by itself; without this the archive
        // download would fail at the handshake.
        install->transfer().addTrustedCertificates(s_identity->certificate.toPem());
        return install;
    }

    // The notice as the program's own check of the feed gives it.
    update::ReleaseNotice checkFeed(UpdateInstall& install)
    {
        // The feed has a transfer of its own, so it needs the certificate as well.
        HttpsUpdateFeed feed(QUrl(QString::fromStdString(m_feedUrl)), updateUserAgent("1.4"));
        feed.transfer().addTrustedCertificates(s_identity->certificate.toPem());
        update::UpdateChecker checker(m_feedUrl, 6, &feed);
        // News goes straight to prefetch, so the archive may already be on its way, or even
        // staged, when a test calls install.
        checker.onNews = [&](const update::ReleaseNotice& notice) { install.prefetch(notice); };
        bool done = false;
        checker.check(true, TimePoint{}, [&] { done = true; });
        // Google Test's ASSERT macros need a void function, so this one uses EXPECT and falls back
        // to an empty notice, whose build the caller can check.
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, wait));
        EXPECT_TRUE(checker.available());
        return checker.available().value_or(update::ReleaseNotice{});
    }

    // Counts requests for the archive whatever status they were answered with; the requests for
    // /moved.tar do not count.
    int downloads() const { return static_cast<int>(m_server->targets.count("/dovrel-7.tar")); }

    static inline std::optional<TestCertificate> s_identity;
    // Must stay above the paths below, which are built from it as the members are initialised in
    // order.
    testing::TempDir m_base;
    std::string m_install = m_base / "apps/dovrel";
    std::string m_marker = m_base / "marker";
    testing::SigningKey m_key;
    std::unique_ptr<LocalHttpsServer> m_server;
    std::string m_site;
    std::string m_feedUrl;
    QByteArray m_noticeText;
    QByteArray m_archive;
    int m_archiveStatus = 200;
    QByteArray m_archiveHeaders;
    bool m_ringing = false;
    bool m_snoozing = false;
    bool m_canStart = true;
    std::vector<std::string> m_opened;
    std::vector<QString> m_started;
    int m_guardsStopped = 0;
    int m_quits = 0;
};

TEST_F(UpdateInstallTest, CheckDownloadVerifySwapAndRelaunch)
{
    auto install = makeInstall();
    const auto notice = checkFeed(*install);
    ASSERT_EQ(notice.build, 7);
    install->install(notice);
    install->install(notice); // a second request while working does nothing
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_quits > 0; }, wait));
    EXPECT_EQ(m_quits, 1);
    // The prefetch and both install calls share a single download.
    EXPECT_EQ(downloads(), 1);
    EXPECT_EQ(m_guardsStopped, 1);
    EXPECT_TRUE(m_opened.empty());
    EXPECT_EQ(readBuildRecord(m_install)->build, 7);
    // The swap leaves neither a staged copy nor a set-aside old folder next to the install.
    EXPECT_EQ(testing::listing(m_base / "apps"), "dovrel ");
    ASSERT_EQ(m_started.size(), 1u);
    EXPECT_EQ(m_started.front().toStdString(), m_install + "/bin/dovrel");
    // The new program runs, told which process to wait for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return testing::readText(m_marker).starts_with("build 7"); }, wait));
    // The test process plays the old program, so its own process id has to arrive as the argument.
    // The start is detached, which is why the marker is waited for first.
    EXPECT_EQ(testing::readText(m_marker), "build 7 --after-update " + std::to_string(::getpid()) + "\n");
}

TEST_F(UpdateInstallTest, AnAlarmThatStartsBeforeTheSwapStopsTheInstallQuietly)
{
    auto install = makeInstall();
    const auto notice = checkFeed(*install);
    install->install(notice);
    // The flag is raised before the event loop turns again, so the installer meets it when it asks
    // once more ahead of the swap.
    m_ringing = true; // starts while the preparation is awaited
    ASSERT_TRUE(QTest::qWaitFor([&] { return install->phase() == UpdateInstall::Phase::idle; }, wait));
    EXPECT_EQ(readBuildRecord(m_install)->build, 6);
    EXPECT_EQ(m_quits, 0);
    EXPECT_TRUE(m_opened.empty());
    EXPECT_NE(testing::listing(m_base / "apps").find(".dovrel.incoming-"), std::string::npos)
        << "the staged copy stays";

    // A pending snooze holds it too; once nothing holds, the staged copy goes in without a second download.
    m_ringing = false;
    m_snoozing = true;
    // With a snooze pending the request is turned down within the call, so the phase can be
    // checked without turning the loop.
    install->install(notice);
    EXPECT_EQ(install->phase(), UpdateInstall::Phase::idle);
    m_snoozing = false;
    install->install(notice);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_quits > 0; }, wait));
    // Still the one download from the first check, which shows that the staged copy was used
    // again.
    EXPECT_EQ(downloads(), 1);
    EXPECT_EQ(readBuildRecord(m_install)->build, 7);
}

TEST_F(UpdateInstallTest, ARedirectWithinTheSiteIsFollowed)
{
    auto install = makeInstall();
    auto notice = checkFeed(*install);
    // The address is changed only after the check, so the prefetch went to the direct one. The
    // server redirects this one to the same archive, which therefore still fits the notice.
    notice.url = m_site + "/moved.tar";
    install->install(notice);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_quits > 0; }, wait));
    EXPECT_EQ(readBuildRecord(m_install)->build, 7);
}

TEST_F(UpdateInstallTest, AFeedAnswerOverItsCapIsNoAnswer)
{
    // The end of the notice is cut off to add one more member whose value alone is as long as the
    // cap, so the answer must be over it.
    m_noticeText.chop(2);
    m_noticeText += ",\"pad\":\"" + QByteArray(HttpsUpdateFeed::maxFeedBytes, 'x') + "\"}";
    HttpsUpdateFeed feed(QUrl(QString::fromStdString(m_feedUrl)), updateUserAgent("1.4"));
    feed.transfer().addTrustedCertificates(s_identity->certificate.toPem());
    update::UpdateChecker checker(m_feedUrl, 6, &feed);
    bool done = false;
    checker.check(true, TimePoint{}, [&] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, wait));
    // Having no answer is kept apart from an answer that offers nothing newer; an oversized feed
    // counts as the former.
    EXPECT_FALSE(checker.hasAnswer());
    EXPECT_FALSE(checker.available());
}

TEST_F(UpdateInstallTest, AStagedTreeChangedBeforeTheSwapIsRefusedWithItsReason)
{
    testing::LogCapture log;
    auto install = makeInstall();
    const auto notice = checkFeed(*install);
    install->install(notice);
    // The alarm is used only to stop the install between staging and swap, which leaves a staged
    // tree on disk to change.
    m_ringing = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return install->phase() == UpdateInstall::Phase::idle; }, wait));
    const auto names = testing::listing(m_base / "apps");
    const auto start = names.find(".dovrel.incoming-");
    ASSERT_NE(start, std::string::npos);
    // The listing parts names with spaces: in ".dovrel.incoming-x dovrel " the staged name runs
    // from the match to the next space.
    const auto staged = m_base / ("apps/" + names.substr(start, names.find(' ', start) - start));
    ::chmod((staged + "/share/dovrel").c_str(), 0755);
    // The name and place stay the same and only the content differs, so the tree has to be checked
    // again right before the swap to notice.
    testing::writeBytes(staged + "/share/dovrel/build.txt", "tampered");

    m_ringing = false;
    install->install(notice);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_opened.empty(); }, wait));
    EXPECT_EQ(log.count("Dovrel: update not installed (notOurs); opening the download page"), 1u);
    EXPECT_EQ(readBuildRecord(m_install)->build, 6);
    // The refused copy is deleted, so a later attempt cannot pick it up again.
    EXPECT_EQ(testing::listing(m_base / "apps"), "dovrel ");
    EXPECT_EQ(m_quits, 0);
}

TEST_F(UpdateInstallTest, APreparationOverItsTimeFallsBackToThePage)
{
    testing::LogCapture log;
    auto install = makeInstall();
    // No preparation can finish within 0 ms, so the limit is passed whatever the machine's speed.
    install->setPrepareTimeLimit(std::chrono::milliseconds(0));
    install->install(checkFeed(*install));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_opened.empty(); }, wait));
    EXPECT_EQ(log.count("Dovrel: update not installed (unpack); opening the download page"), 1u);
    EXPECT_EQ(readBuildRecord(m_install)->build, 6);
    // The clean-up may end after the page has opened, so it is waited for and not checked at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return testing::listing(m_base / "apps") == "dovrel "; }, wait));
}

TEST_F(UpdateInstallTest, NoExitWhenTheNewProgramCannotStart)
{
    testing::LogCapture log;
    m_canStart = false;
    auto install = makeInstall();
    install->install(checkFeed(*install));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_started.empty(); }, wait));
    EXPECT_EQ(m_quits, 0);
    // The guards are stopped only once the new program has started; until then the old one goes on
    // running and still needs them.
    EXPECT_EQ(m_guardsStopped, 0);
    EXPECT_EQ(install->phase(), UpdateInstall::Phase::idle);
    // The swap comes before the relaunch and is not undone when the start fails.
    EXPECT_EQ(readBuildRecord(m_install)->build, 7) << "installed; it runs at the next start";
    EXPECT_EQ(log.count("Dovrel: update relaunch"), 1u);
}

TEST_F(UpdateInstallTest, AFailedDownloadOpensThePageWithItsReason)
{
    struct Case {
        int status;
        QByteArray headers;
    };
    // The first redirect leads to another host and port, the second to plain HTTP. Both count as a
    // failed download, just like the two error statuses.
    for (const auto& c : {Case{404, {}}, Case{500, {}}, Case{302, "Location: https://localhost:1/dovrel-7.tar\r\n"},
                          Case{302, "Location: http://127.0.0.1/dovrel-7.tar\r\n"}}) {
        // A new capture each round keeps the count of log lines at one per case.
        testing::LogCapture log;
        // The status has to be set before checkFeed, which may already start the download.
        m_archiveStatus = c.status;
        m_archiveHeaders = c.headers;
        m_opened.clear();
        auto install = makeInstall();
        const auto notice = checkFeed(*install);
        install->install(notice);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_opened.empty(); }, wait)) << c.status;
        EXPECT_EQ(m_opened.front(), notice.url);
        EXPECT_EQ(log.count("Dovrel: update not installed (download); opening the download page"), 1u) << c.status;
        EXPECT_EQ(install->phase(), UpdateInstall::Phase::idle);
        EXPECT_EQ(readBuildRecord(m_install)->build, 6);
        EXPECT_EQ(testing::listing(m_base / "apps"), "dovrel ");
    }
}

TEST_F(UpdateInstallTest, ANoticeOffTheSiteIsNeitherFetchedNorOpened)
{
    testing::LogCapture log;
    auto install = makeInstall();
    auto notice = checkFeed(*install);
    notice.url = "https://elsewhere.example/dovrel-7.tar";
    install->install(notice);
    notice.url = "http://127.0.0.1/dovrel-7.tar";
    install->install(notice);
    // Both refusals happen within the call, so no waiting is needed. Other failures open the
    // notice's address, but here that address is itself what is refused.
    EXPECT_TRUE(m_opened.empty());
    EXPECT_EQ(install->phase(), UpdateInstall::Phase::idle);
}

TEST_F(UpdateInstallTest, AnUnreplaceableFolderOpensThePage)
{
    // Built by hand because this case replaces canReplace and leaves the start callbacks empty;
    // neither is reached when the folder cannot be replaced.
    auto install = std::make_unique<UpdateInstall>(UpdateInstall::Services{
        .installFolder = m_install,
        .currentBuild = 6,
        .feedUrl = m_feedUrl,
        .publicKeys = {m_key.publicRaw},
        .isRingingActive = [] { return false; },
        .isSnoozePending = [] { return false; },
        .openPage = [this](const std::string& url) { m_opened.push_back(url); },
        .stopGuards = {},
        .startDetached = {},
        .quit = [this] { ++m_quits; },
        .canReplace = [](const std::string&) { return false; },
    });
    const auto notice = checkFeed(*install);
    install->install(notice);
    // The page opens within the install call itself, without a turn of the event loop.
    EXPECT_EQ(m_opened, std::vector<std::string>{notice.url});
    // The feed check has called prefetch too, so this also shows that nothing is fetched ahead for
    // a folder that cannot be replaced.
    EXPECT_EQ(downloads(), 0);
}

} // namespace
} // namespace quellora::platform
