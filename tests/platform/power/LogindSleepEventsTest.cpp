#include "platform/power/LogindSleepEvents.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace quellora::platform {
namespace {

// logind as python3-dbusmock plays it, on the test's private session bus.
struct LogindSleepEventsTest : ::testing::Test {
    QProcess mock;
    QDBusConnection bus = QDBusConnection::sessionBus();

    void SetUp() override
    {
        if (!bus.isConnected())
            GTEST_SKIP() << "no session bus (scripts/test.sh starts one)";
        if (!QFile::exists(QStringLiteral("/usr/lib/python3/dist-packages/dbusmock/__init__.py")))
            GTEST_SKIP() << "python3-dbusmock is not installed";
        mock.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session"),
                    QStringLiteral("--template"), QStringLiteral("logind")});
        ASSERT_TRUE(mock.waitForStarted(5000));
        ASSERT_TRUE(waitFor([&] {
            return bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.login1")).value();
        }));
    }

    void TearDown() override
    {
        if (mock.state() != QProcess::NotRunning) {
            mock.terminate();
            mock.waitForFinished(5000);
        }
    }

    template <typename Predicate>
    static bool waitFor(Predicate predicate, int timeoutMs = 5000)
    {
        QElapsedTimer waited;
        waited.start();
        while (!predicate()) {
            if (waited.elapsed() > timeoutMs)
                return false;
            QTest::qWait(20);
        }
        return true;
    }

    int delayLocks()
    {
        auto call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
                                                   QStringLiteral("/org/freedesktop/login1"),
                                                   QStringLiteral("org.freedesktop.login1.Manager"),
                                                   QStringLiteral("ListInhibitors"));
        const QDBusMessage reply = bus.call(call);
        if (reply.type() != QDBusMessage::ReplyMessage)
            return -1;
        // a(ssssuu): count the entries; ours is the only client.
        const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
        int count = 0;
        list.beginArray();
        while (!list.atEnd()) {
            QString what, who, why, mode;
            uint uid = 0, pid = 0;
            list.beginStructure();
            list >> what >> who >> why >> mode >> uid >> pid;
            list.endStructure();
            if (what == QStringLiteral("sleep") && mode == QStringLiteral("delay") && who == QStringLiteral("Quellora"))
                ++count;
        }
        list.endArray();
        return count;
    }

    void announce(bool goingToSleep)
    {
        auto call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
                                                   QStringLiteral("/org/freedesktop/login1"),
                                                   QStringLiteral("org.freedesktop.DBus.Mock"),
                                                   QStringLiteral("EmitSignal"));
        call << QStringLiteral("org.freedesktop.login1.Manager") << QStringLiteral("PrepareForSleep")
             << QStringLiteral("b") << QVariant::fromValue(QVariantList{goingToSleep});
        const QDBusMessage reply = bus.call(call);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }
};

TEST_F(LogindSleepEventsTest, ListenersRunBeforeSleepThenTheDelayLockIsLetGoAndRetakenOnWake)
{
    LogindSleepEvents events(bus);
    ASSERT_TRUE(waitFor([&] { return events.holdsDelayLock(); }));
    EXPECT_EQ(delayLocks(), 1);

    int sleeps = 0;
    int wakes = 0;
    bool lockHeldDuringListeners = false;
    auto onSleep = events.willSleep.connect([&] {
        ++sleeps;
        lockHeldDuringListeners = events.holdsDelayLock();
    });
    auto onWake = events.didWake.connect([&] { ++wakes; });

    announce(true);
    ASSERT_TRUE(waitFor([&] { return sleeps == 1; }));
    EXPECT_TRUE(lockHeldDuringListeners);
    EXPECT_TRUE(waitFor([&] { return delayLocks() == 0; })) << "sleep may go on";
    EXPECT_EQ(wakes, 0);

    announce(false);
    ASSERT_TRUE(waitFor([&] { return wakes == 1; }));
    EXPECT_TRUE(waitFor([&] { return delayLocks() == 1; })) << "ready for the next sleep";
}

} // namespace
} // namespace quellora::platform
