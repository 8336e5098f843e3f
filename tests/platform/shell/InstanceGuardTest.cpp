#include "RuntimeFolder.h"
#include "platform/shell/ActivationServer.h"
#include "platform/shell/HandOffRequest.h"
#include "platform/shell/InstanceGate.h"
#include "platform/shell/LaunchActivation.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quellora::platform {
namespace {

// A second launch on a thread of its own (the hand-off blocks) while the
// event loop serves it.
InstanceGate::Outcome launchBeside(const LaunchTokens& tokens)
{
    std::atomic<int> outcome{-1};
    std::thread second([&] {
        InstanceGate gate("com.dovrel.test");
        outcome = static_cast<int>(gate.claimOrHandOff(InstanceGate::Request::bringForward, tokens));
    });
    (void)QTest::qWaitFor([&] { return outcome >= 0; }, 20000);
    second.join();
    return static_cast<InstanceGate::Outcome>(outcome.load());
}

TEST(InstanceGuardTest, AFolderAnotherCouldHavePlantedIsPassedOverForOneInTheHome)
{
    RuntimeFolder runtime;
    const QString target = runtime.folder.filePath(QStringLiteral("private"));
    ASSERT_TRUE(QDir().mkdir(target));
    ::chmod(target.toLocal8Bit().constData(), 0700);
    const QString link = runtime.folder.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(target, link));
    const QString open = runtime.folder.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkdir(open));
    ::chmod(open.toLocal8Bit().constData(), 0755);
    struct Case {
        const char* name;
        QString folder;
    };
    std::vector<Case> cases{{"a link to a private folder", link}, {"a folder others may enter", open}};
    if (::getuid() == 0) {
        const QString foreign = runtime.folder.filePath(QStringLiteral("foreign"));
        ASSERT_TRUE(QDir().mkdir(foreign));
        ::chmod(foreign.toLocal8Bit().constData(), 0700);
        ASSERT_EQ(::chown(foreign.toLocal8Bit().constData(), 65534, 65534), 0);
        cases.push_back({"another user's folder", foreign});
    }
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        testing::ScopedEnv environment;
        environment.set("XDG_RUNTIME_DIR", test.folder.toLocal8Bit());
        auto folder = runtimeDirectory();
        ASSERT_TRUE(folder) << folder.message();
        EXPECT_TRUE(QString::fromStdString(*folder).startsWith(runtime.cache.path() + QStringLiteral("/dovrel-")))
            << *folder;
        struct stat info {};
        ASSERT_EQ(::lstat(folder->c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u);

        // Every launch agrees on it: the second hands off to the first.
        InstanceGate first("com.dovrel.test");
        ASSERT_EQ(first.claimOrHandOff(), InstanceGate::Outcome::primary);
        InstanceGate second("com.dovrel.test");
        EXPECT_NE(second.claimOrHandOff(), InstanceGate::Outcome::primary);
        EXPECT_FALSE(QFile::exists(test.folder + QStringLiteral("/com.dovrel.test.lock")));
    }
}

TEST(InstanceGuardTest, ASocketPathTooLongForAnAddressStillReachesTheClockWithTheLaunchTokens)
{
    RuntimeFolder runtime;
    QString deep = runtime.folder.path();
    while (deep.size() < 150)
        deep += QStringLiteral("/a-folder-deep-down");
    ASSERT_TRUE(QDir().mkpath(deep));
    ::chmod(deep.toLocal8Bit().constData(), 0700);
    testing::ScopedEnv environment;
    environment.set("XDG_RUNTIME_DIR", deep.toLocal8Bit());

    InstanceGate first("com.dovrel.test");
    ASSERT_EQ(first.claimOrHandOff(), InstanceGate::Outcome::primary);
    ASSERT_GT(first.socketPath().size(), 108u);
    ActivationServer server;
    ASSERT_TRUE(server.listen(QString::fromStdString(first.socketPath())));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(first.socketPath()))) << "the socket is where it was asked";
    QSignalSpy activations(&server, &ActivationServer::activationRequested);

    const LaunchTokens tokens{"gnome-shell/Quellora/2-13-vm_TIME991", "vm-launch_TIME77"};
    EXPECT_EQ(launchBeside(tokens), InstanceGate::Outcome::handedOff);
    ASSERT_EQ(activations.count(), 1);
    EXPECT_EQ(activations.first().first().value<LaunchTokens>(), tokens);
}

TEST(InstanceGuardTest, AClockOfAnOlderVersionIsAskedAgainWithoutTheTokens)
{
    RuntimeFolder runtime;
    InstanceGate first("com.dovrel.test");
    ASSERT_EQ(first.claimOrHandOff(), InstanceGate::Outcome::primary);
    // What a clock before the tokens answered: "ok" to its two lines only.
    QLocalServer older;
    ASSERT_TRUE(older.listen(QString::fromStdString(first.socketPath())));
    std::vector<QByteArray> lines;
    QObject::connect(&older, &QLocalServer::newConnection, &older, [&] {
        while (QLocalSocket* client = older.nextPendingConnection()) {
            QObject::connect(client, &QLocalSocket::readyRead, client, [&lines, client] {
                if (!client->canReadLine())
                    return;
                const QByteArray line = client->readLine();
                lines.push_back(line);
                if (line == "activate\n")
                    client->write("ok\n");
                client->disconnectFromServer();
            });
        }
    });
    EXPECT_EQ(launchBeside({"token-1", ""}), InstanceGate::Outcome::handedOff);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], QByteArray("activate token=token-1\n"));
    EXPECT_EQ(lines[1], QByteArray("activate\n"));
}

TEST(HandOffRequestTest, RequestLinesKeepTheOldFormAndCarryTokensThatCanTravel)
{
    struct Case {
        HandOffRequest request;
        std::string line;
    };
    const Case cases[] = {
        {{true, {}}, "activate\n"},
        {{false, {"ignored", "ignored"}}, "background\n"},
        {{true, {"abc", ""}}, "activate token=abc\n"},
        {{true, {"", "id_TIME5"}}, "activate startup-id=id_TIME5\n"},
        {{true, {"a b", "x\ny"}}, "activate\n"}, // would break the line
        {{true, {std::string(201, 't'), ""}}, "activate\n"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(requestLine(test.request), test.line);
        const auto parsed = parseRequestLine(test.line);
        ASSERT_TRUE(parsed) << test.line;
        EXPECT_EQ(parsed->bringForward, test.request.bringForward);
    }
    const auto both = parseRequestLine("activate token=t-1 startup-id=s-2\n");
    ASSERT_TRUE(both);
    EXPECT_EQ(both->tokens, (LaunchTokens{"t-1", "s-2"}));
    const auto later = parseRequestLine("activate screen=2 token=t-1\n");
    ASSERT_TRUE(later) << "a later version's field is passed over";
    EXPECT_EQ(later->tokens, (LaunchTokens{"t-1", ""}));
    for (const char* garbage : {"activate", "activated\n", "activate  token=x\n", "activate token\n", "activate =x\n",
                                "open sesame\n", "background \n", ""})
        EXPECT_FALSE(parseRequestLine(garbage)) << garbage;
}

TEST(HandOffRequestTest, TheLaunchersTokensAreReadFromTheEnvironment)
{
    testing::ScopedEnv environment;
    environment.set("XDG_ACTIVATION_TOKEN", "wayland-token");
    environment.set("DESKTOP_STARTUP_ID", "has space_TIME1");
    EXPECT_EQ(launchTokensFromEnvironment(), (LaunchTokens{"wayland-token", ""}));
}

TEST(LaunchActivationTest, TheStartupIdsTimeIsItsTimeEnding)
{
    EXPECT_EQ(LaunchActivation::startupTime("gnome-shell/Quellora/2-13-vm_TIME4567"), 4567u);
    EXPECT_EQ(LaunchActivation::startupTime("a_TIME1_TIME4294967295"), 4294967295u);
    for (const char* without : {"", "no-time", "x_TIME", "x_TIME12a", "x_TIME4294967296", "x_TIME0"})
        EXPECT_FALSE(LaunchActivation::startupTime(without)) << without;
}

// Connected local sockets that say nothing, held by the test.
struct SilentClients {
    std::vector<std::unique_ptr<QLocalSocket>> sockets;
    explicit SilentClients(const QString& path, int count)
    {
        for (int i = 0; i < count; ++i) {
            sockets.push_back(std::make_unique<QLocalSocket>());
            QLocalSocket& socket = *sockets.back();
            socket.connectToServer(path);
            // The server's loop runs meanwhile and takes what it will.
            (void)QTest::qWaitFor([&socket] { return socket.state() == QLocalSocket::ConnectedState; }, 10000);
        }
    }
};

int openDescriptors()
{
    return static_cast<int>(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

TEST(ActivationServerLimitsTest, AFewClientsAreServedAtOnceAndTheRestWaitTheirTurn)
{
    RuntimeFolder runtime;
    const QString path = runtime.folder.filePath(QStringLiteral("activation.socket"));
    ActivationServer server;
    ASSERT_TRUE(server.listen(path));
    QSignalSpy activations(&server, &ActivationServer::activationRequested);
    const int before = openDescriptors();
    // More than are served at once, fewer than fit in its queue besides.
    constexpr int silent = 14;
    SilentClients idle(path, silent);
    QLocalSocket launch;
    launch.connectToServer(path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return launch.state() == QLocalSocket::ConnectedState; }, 10000));
    launch.write("activate\n");
    launch.flush();
    // The silent ones are dropped after their time, a few at a time, until
    // the launch's turn comes; at no moment are all of them held open.
    int most = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            most = std::max(most, openDescriptors() - before - silent - 1);
            return activations.count() == 1;
        },
        60000));
    EXPECT_LE(most, 8 + 2) << "held by the server at once";
    EXPECT_GT(most, 0);
}

// Takes every free descriptor of the process until released.
class DescriptorDrought {
public:
    DescriptorDrought()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_limit);
        // A handful above those in use, so that filling them is quick.
        rlimit lowered = m_limit;
        lowered.rlim_cur = std::min<rlim_t>(m_limit.rlim_cur, static_cast<rlim_t>(highestDescriptor() + 16));
        ::setrlimit(RLIMIT_NOFILE, &lowered);
        for (int fd = ::dup(0); fd >= 0; fd = ::dup(0))
            m_taken.push_back(fd);
    }
    ~DescriptorDrought() { release(); }
    void release()
    {
        for (const int fd : m_taken)
            ::close(fd);
        m_taken.clear();
        ::setrlimit(RLIMIT_NOFILE, &m_limit);
    }

private:
    static int highestDescriptor()
    {
        int highest = 0;
        for (const QString& name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System))
            highest = std::max(highest, name.toInt());
        return highest;
    }
    rlimit m_limit{};
    std::vector<int> m_taken;
};

TEST(ActivationServerLimitsTest, OutOfDescriptorsTheServerRestsAndServesTheLaunchOnceThereAreSome)
{
    RuntimeFolder runtime;
    const QString path = runtime.folder.filePath(QStringLiteral("activation.socket"));
    ActivationServer server;
    ASSERT_TRUE(server.listen(path));
    QSignalSpy activations(&server, &ActivationServer::activationRequested);
    QLocalSocket launch;
    launch.connectToServer(path);
    ASSERT_TRUE(launch.waitForConnected(5000));
    launch.write("activate\n");
    launch.flush();

    std::atomic<int> wakes{0};
    auto counter = std::make_unique<QObject>();
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, counter.get(),
                     [&wakes] { ++wakes; });
    {
        DescriptorDrought drought;
        // A server woken at once for the waiting launch each time would
        // wake the loop many thousand times over this while.
        QTest::qWait(1500);
        EXPECT_LT(wakes.load(), 200) << "the loop spun while out of descriptors";
        EXPECT_EQ(activations.count(), 0);
    }
    counter.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return activations.count() == 1; }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return launch.bytesAvailable() >= 3 || !launch.isOpen(); }, 20000));
    EXPECT_EQ(launch.readAll(), QByteArray("ok\n"));
}

} // namespace
} // namespace quellora::platform
