#include "platform/shell/ActivationServer.h"
#include "platform/shell/InstanceGate.h"
#include "platform/shell/OsRelease.h"
#include "platform/shell/TerminationSignals.h"
#include "platform/shell/TrayHostWatcher.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <thread>

#include <sys/socket.h>
#include <unistd.h>

namespace quellora::platform {
namespace {

// Points XDG_RUNTIME_DIR at a private folder for the test's lifetime.
struct RuntimeFolder {
    QTemporaryDir folder;
    QByteArray previous = qgetenv("XDG_RUNTIME_DIR");

    RuntimeFolder()
    {
        QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", folder.path().toLocal8Bit());
    }
    ~RuntimeFolder() { qputenv("XDG_RUNTIME_DIR", previous); }
};

TEST(InstanceGateTest, SecondClaimHandsOffToTheListeningFirst)
{
    RuntimeFolder runtime;
    InstanceGate first("com.dovrel.test");
    ASSERT_EQ(first.claimOrHandOff(), InstanceGate::Outcome::primary);
    ActivationServer server;
    ASSERT_TRUE(server.listen(QString::fromStdString(first.socketPath())));
    QSignalSpy activations(&server, &ActivationServer::activationRequested);

    // The hand-off blocks, so it runs beside the event loop that serves it.
    std::atomic<int> outcome{-1};
    std::thread second([&] {
        InstanceGate gate("com.dovrel.test");
        outcome = static_cast<int>(gate.claimOrHandOff());
    });
    for (int i = 0; i < 200 && outcome < 0; ++i)
        QTest::qWait(10);
    second.join();
    EXPECT_EQ(outcome, static_cast<int>(InstanceGate::Outcome::handedOff));
    EXPECT_EQ(activations.count(), 1);
}

TEST(InstanceGateTest, HeldLockWithoutAListenerEndsStandaloneAfterRetrying)
{
    RuntimeFolder runtime;
    InstanceGate first("com.dovrel.test");
    ASSERT_EQ(first.claimOrHandOff(), InstanceGate::Outcome::primary);
    InstanceGate second("com.dovrel.test");
    EXPECT_EQ(second.claimOrHandOff(), InstanceGate::Outcome::standalone) << "better two alarm clocks than none";
}

TEST(InstanceGateTest, ARuntimeFolderOpenToOthersIsNotUsed)
{
    RuntimeFolder runtime;
    QFile::setPermissions(runtime.folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                     | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                     | QFileDevice::ExeOther);
    EXPECT_FALSE(runtimeDirectory());
    InstanceGate gate("com.dovrel.test");
    EXPECT_EQ(gate.claimOrHandOff(), InstanceGate::Outcome::standalone);
    EXPECT_FALSE(QFile::exists(runtime.folder.filePath(QStringLiteral("com.dovrel.test.lock"))));
}

TEST(InstanceGateTest, PeerUserIsReadFromTheSocket)
{
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    auto uid = peerUserId(pair[0]);
    ASSERT_TRUE(uid);
    EXPECT_EQ(*uid, ::getuid());
    ::close(pair[0]);
    ::close(pair[1]);
}

TEST(ActivationServerTest, GarbageIsDroppedWithoutAnActivation)
{
    RuntimeFolder runtime;
    ActivationServer server;
    const QString path = runtime.folder.filePath(QStringLiteral("activation.socket"));
    ASSERT_TRUE(server.listen(path));
    QSignalSpy activations(&server, &ActivationServer::activationRequested);
    QLocalSocket client;
    client.connectToServer(path);
    ASSERT_TRUE(client.waitForConnected(2000));
    client.write("open sesame\n");
    client.flush();
    EXPECT_TRUE(QTest::qWaitFor([&] { return client.state() != QLocalSocket::ConnectedState; }, 10000));
    EXPECT_EQ(activations.count(), 0);
}

TEST(TerminationSignalsTest, SigtermBecomesAQtSignalInsteadOfAnEnd)
{
    TerminationSignals signals_;
    ASSERT_TRUE(signals_.installed());
    QSignalSpy requested(&signals_, &TerminationSignals::terminationRequested);
    ::raise(SIGTERM);
    ASSERT_TRUE(requested.wait(2000));
    EXPECT_EQ(requested.first().first().toInt(), SIGTERM);
}

TEST(TrayHostWatcherTest, ReportsATrayHostThatAppearsLater)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (scripts/test.sh starts one)";
    TrayHostWatcher watcher;
    QSignalSpy appeared(&watcher, &TrayHostWatcher::hostAppeared);
    auto bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("tray-host"));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));
    EXPECT_TRUE(appeared.wait(3000));
    bus.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher"));
    QDBusConnection::disconnectFromBus(QStringLiteral("tray-host"));
}

TEST(OsReleaseTest, NamesTheRunningDistribution)
{
    const std::string text = distributionText();
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find('"'), std::string::npos);
}

} // namespace
} // namespace quellora::platform
