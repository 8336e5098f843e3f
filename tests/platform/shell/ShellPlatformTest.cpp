/*
 * Runs the single-instance gate, the activation socket, the SIGTERM bridge, the tray watcher and
 * the distribution lookup against live sockets, signals and a D-Bus daemon. A gate that finds the
 * lock taken turns to the holder's socket, where an ActivationServer answers, so the outcome
 * depends on both the lock and the listener. Claims block while sockets, signals and bus messages
 * need the event loop, so a test needing both at once puts one side on another thread. Tests that
 * claim a lock or open the activation socket build a RuntimeFolder first, so that it also outlives
 * them.
 */
#include "FakeTrayWatcher.h"
#include "RuntimeFolder.h"
#include "platform/shell/ActivationServer.h"
#include "platform/shell/InstanceGate.h"
#include "platform/shell/OsRelease.h"
#include "platform/shell/TerminationSignals.h"
#include "platform/shell/TrayHostWatcher.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <csignal>
#include <thread>

#include <sys/socket.h>
#include <unistd.h>

namespace quellora::platform {
namespace {

TEST(InstanceGateTest, SecondClaimHandsOffAndOnlyAUserStartBringsTheWindowForward)
{
    RuntimeFolder runtime;
    InstanceGate first("com.dovrel.test");
    ASSERT_EQ(first.claimOrHandOff(), InstanceGate::Outcome::primary);
    ActivationServer server;
    ASSERT_TRUE(server.listen(QString::fromStdString(first.socketPath())));
    QSignalSpy activations(&server, &ActivationServer::activationRequested);

    // The quiet request comes first and should add nothing to the spy, the second adds one, so the
    // total checked at the end is 1; a window raised by both would give 2.
    for (const auto request : {InstanceGate::Request::stayInBackground, InstanceGate::Request::bringForward}) {
        // The hand-off blocks, so it runs beside the event loop that serves it.
        std::atomic<int> outcome{-1};
        // Capturing the loop variable by reference holds only because the thread is joined before
        // the iteration ends.
        std::thread second([&] {
            InstanceGate gate("com.dovrel.test");
            outcome = static_cast<int>(gate.claimOrHandOff(request));
        });
        (void)QTest::qWaitFor([&] { return outcome >= 0; }, 10000);
        // Joined whether or not the wait timed out: destroying a std::thread that is still
        // joinable terminates the process.
        second.join();
        EXPECT_EQ(outcome, static_cast<int>(InstanceGate::Outcome::handedOff));
    }
    // The timer's start was answered without a word to the window; the
    // user's start brought it forward.
    EXPECT_EQ(activations.count(), 1);
}

TEST(InstanceGateTest, ALockLetGoWhileALaunchRetriesMakesThatLaunchTheClock)
{
    RuntimeFolder runtime;
    // A timer's start that waits for a display holds the lock only now and then.
    InstanceGate waiting("com.dovrel.test");
    ASSERT_EQ(waiting.claimOrHandOff(), InstanceGate::Outcome::primary);
    std::atomic<int> outcome{-1};
    std::thread next([&] {
        InstanceGate gate("com.dovrel.test");
        outcome = static_cast<int>(gate.claimOrHandOff());
    });
    // The launch is in its retries once it knocks on the socket: the knock
    // is turned away unanswered, as a clock that has not started listening.
    QLocalServer unanswered;
    // Listens on the very path the launching gate tries, while the lock itself stays with the
    // first gate.
    ASSERT_TRUE(unanswered.listen(QString::fromStdString(waiting.socketPath())));
    std::atomic<int> knocks{0};
    QObject::connect(&unanswered, &QLocalServer::newConnection, &unanswered, [&] {
        // One newConnection may stand for several queued connections, so the queue is drained
        // until it returns null.
        while (QLocalSocket* knock = unanswered.nextPendingConnection()) {
            knock->abort();
            knock->deleteLater();
            ++knocks;
        }
    });
    // Releasing before the first knock could let the launch find the lock free on its first try,
    // and the test would pass without a single retry.
    ASSERT_TRUE(QTest::qWaitFor([&] { return knocks > 0; }, 10000));
    waiting.release();
    // join() runs no event loop, so later knocks get no reply either; only taking the released
    // lock can yield primary.
    next.join();
    EXPECT_EQ(outcome, static_cast<int>(InstanceGate::Outcome::primary)) << "not a second, unguarded clock";
}

TEST(InstanceGateTest, AHeldLockWithoutAListenerIsNoReasonForASecondClock)
{
    RuntimeFolder runtime;
    InstanceGate first("com.dovrel.test");
    ASSERT_EQ(first.claimOrHandOff(), InstanceGate::Outcome::primary);
    InstanceGate second("com.dovrel.test");
    // Nobody listens on the socket, so this call has to give up by itself. Both gates live in one
    // process, so the lock must also exclude a second holder there.
    EXPECT_EQ(second.claimOrHandOff(), InstanceGate::Outcome::notAnswered);
}

TEST(InstanceGateTest, PeerUserIsReadFromTheSocket)
{
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // Both ends of the pair were made by this process, so the peer's user is our own. The result
    // may be empty and is checked before it is dereferenced.
    auto uid = peerUserId(pair[0]);
    ASSERT_TRUE(uid);
    EXPECT_EQ(*uid, ::getuid());
    ::close(pair[0]);
    ::close(pair[1]);
}

TEST(ActivationServerTest, ARequestIsReadWholeFromItsPiecesAndGarbageIsDropped)
{
    RuntimeFolder runtime;
    const QString path = runtime.folder.filePath(QStringLiteral("activation.socket"));
    {
        // The inner scope ends the server's life before the check that its socket file is gone.
        ActivationServer server;
        ASSERT_TRUE(server.listen(path));
        QSignalSpy activations(&server, &ActivationServer::activationRequested);
        struct Case {
            const char* name;
            QList<QByteArray> pieces;
            bool answered;
        };
        // The 100 bytes without a line break must be refused on length alone, since the client
        // neither finishes the line nor hangs up. In the last case a second answer would read
        // "ok\nok\n" and raise the count by two.
        const Case cases[] = {
            {"a request in two pieces", {"acti", "vate\n"}, true},
            {"a line that is no request", {"open sesame\n"}, false},
            {"more than a request without a line break", {QByteArray(100, 'a')}, false},
            {"a request with more behind it, answered once", {"activate\nactivate\n"}, true},
        };
        for (const auto& test : cases) {
            SCOPED_TRACE(test.name);
            // The spy keeps counting across cases, so each is measured from its own start: the
            // four leave totals of 1, 1, 1 and 2.
            const int before = activations.count();
            QLocalSocket client;
            client.connectToServer(path);
            ASSERT_TRUE(client.waitForConnected(2000));
            for (const auto& piece : test.pieces) {
                client.write(piece);
                client.flush();
                QTest::qWait(20); // lets the server see each piece on its own
            }
            // The server has to hang up, as the client never does. Waiting for that first means
            // the whole reply has arrived before readAll().
            EXPECT_TRUE(QTest::qWaitFor([&] { return client.state() != QLocalSocket::ConnectedState; }, 10000));
            EXPECT_EQ(client.readAll(), test.answered ? QByteArray("ok\n") : QByteArray());
            EXPECT_EQ(activations.count(), before + (test.answered ? 1 : 0));
        }
        EXPECT_TRUE(QFile::exists(path));
    }
    EXPECT_FALSE(QFile::exists(path)) << "the socket goes with the server";
}

TEST(TerminationSignalsTest, SigtermBecomesAQtSignalInsteadOfAnEnd)
{
    TerminationSignals signals_;
    // Must hold before the raise: with no handler in place, SIGTERM would end the test process.
    ASSERT_TRUE(signals_.installed());
    QSignalSpy requested(&signals_, &TerminationSignals::terminationRequested);
    ::raise(SIGTERM);
    // wait() counts only emissions made after it begins, so the signal must come through the event
    // loop and not from inside raise().
    ASSERT_TRUE(requested.wait(2000));
    EXPECT_EQ(requested.first().first().toInt(), SIGTERM);
}

// A session bus of the test's own, on which a tray host comes and goes
// without reaching any other test; configured as the run's shared one, so no
// tray of the machine's is started on it.
struct PrivateSessionBus {
    QProcess daemon;
    QString address;

    PrivateSessionBus()
    {
        // Without forking, the daemon stays the child that kill() reaches, and its address arrives
        // on the standard output read below.
        daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=" QUELLORA_TEST_SESSION_BUS_CONFIG),
                                                     QStringLiteral("--nofork"),
                                                     QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        if (!daemon.waitForStarted(5000))
            return;
        // Ends on a full line, or when the daemon exits or stays silent for ten seconds; with
        // nothing to read the address is empty, and the test skips.
        while (!daemon.canReadLine() && daemon.waitForReadyRead(10000)) {
        }
        address = QString::fromLatin1(daemon.readLine().trimmed());
    }
    ~PrivateSessionBus()
    {
        daemon.kill();
        daemon.waitForFinished(5000);
    }
    // The name is this process's key for the connection, so each peer needs its own and is later
    // disconnected by it.
    QDBusConnection connect(const QString& name) const
    {
        return QDBusConnection::connectToBus(address, name);
    }
};

TEST(TrayHostWatcherTest, FollowsAHostThatAppearsLaterAndGoes)
{
    PrivateSessionBus session;
    if (session.address.isEmpty())
        GTEST_SKIP() << "no dbus-daemon";
    auto ours = session.connect(QStringLiteral("tray-ours"));
    ASSERT_TRUE(ours.isConnected());
    TrayHostWatcher watcher(ours);
    EXPECT_FALSE(watcher.hostPresent()) << "a bus with no watcher has no tray";
    QSignalSpy appeared(&watcher, &TrayHostWatcher::hostAppeared);
    QSignalSpy presence(&watcher, &TrayHostWatcher::hostPresenceChanged);

    // The panel's watcher comes first, its host a moment later. It answers
    // from a thread of its own, as another process would, so that a blocking
    // question from this thread finds it free.
    QThread panelThread;
    panelThread.start();
    auto panel = session.connect(QStringLiteral("tray-panel"));
    FakeTrayWatcher fake;
    fake.moveToThread(&panelThread);
    // The object goes up before the service name is claimed, so whoever sees the name appear can
    // already query it.
    ASSERT_TRUE(panel.registerObject(QStringLiteral("/StatusNotifierWatcher"), &fake,
                                     QDBusConnection::ExportAllProperties | QDBusConnection::ExportAllSignals));
    ASSERT_TRUE(panel.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));
    // hostAppeared fires here on the watcher's name alone, while hostPresent() stays false until a
    // host is set.
    ASSERT_TRUE(appeared.wait(10000));
    EXPECT_FALSE(watcher.hostPresent()) << "a watcher without a host shows nothing";
    fake.setHost(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.hostPresent(); }, 10000));
    // No event loop runs between construction and the check, so the answer must be fetched within
    // them.
    EXPECT_TRUE(TrayHostWatcher(ours).hostPresent()) << "known at once when made later";

    // The panel quits.
    panel.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher.hostPresent(); }, 10000));
    // One change to present and one back; the watcher's arrival without a host must not count as a
    // third.
    EXPECT_EQ(presence.count(), 2);
    panelThread.quit();
    // The thread must have finished before the fake and the QThread are destroyed at the end of
    // the scope.
    panelThread.wait();
    QDBusConnection::disconnectFromBus(QStringLiteral("tray-panel"));
    QDBusConnection::disconnectFromBus(QStringLiteral("tray-ours"));
}

TEST(OsReleaseTest, NamesTheRunningDistribution)
{
    const std::string text = distributionText();
    EXPECT_FALSE(text.empty());
    // The os-release format lets values stand in quotes, which must be stripped from the text
    // shown.
    EXPECT_EQ(text.find('"'), std::string::npos);
}

} // namespace
} // namespace quellora::platform
