/*
 * Plays logind's sleep announcements to LogindSleepEvents and checks the order around them. A
 * delay lock is held beforehand, the listeners run while it is still held, it is then let go so
 * that sleep can proceed, and waking takes a new one. The lock is checked both in the object and
 * in the mock's list.
 */
#include "platform/power/LogindSleepEvents.h"

#include "LogindMock.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QTest>

#include <algorithm>

namespace quellora::platform {
namespace {

using testing::busDeadlineMs;

struct LogindSleepEventsTest : ::testing::Test {
    QDBusConnection bus = QDBusConnection::sessionBus();
    testing::LogindMock logind{bus};

    void SetUp() override
    {
        if (const QString skipped = logind.start(); !skipped.isEmpty())
            GTEST_SKIP() << skipped.toStdString();
    }

    int delayLocks() const
    {
        // What, mode and who all have to match, so a blocking lock does not count as a delay lock.
        // -1 tells no answer from no lock.
        const auto inhibitors = logind.inhibitors();
        if (!inhibitors)
            return -1;
        return static_cast<int>(std::count_if(inhibitors->begin(), inhibitors->end(), [](const auto& inhibitor) {
            return inhibitor.what == QStringLiteral("sleep") && inhibitor.mode == QStringLiteral("delay")
                   && inhibitor.who == QStringLiteral("Quellora");
        }));
    }

    // true announces the sleep and false the wake, both by the same signal.
    void announce(bool goingToSleep)
    {
        ASSERT_TRUE(logind.emitManagerSignal(QStringLiteral("PrepareForSleep"), QStringLiteral("b"),
                                             QVariantList{goingToSleep}));
    }
};

TEST_F(LogindSleepEventsTest, ListenersRunBeforeSleepThenTheDelayLockIsLetGoAndRetakenOnWake)
{
    LogindSleepEvents events(bus);
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.holdsDelayLock(); }, busDeadlineMs));
    EXPECT_EQ(delayLocks(), 1);

    int sleeps = 0;
    int wakes = 0;
    bool lockHeldDuringListeners = false;
    auto onSleep = events.willSleep.connect([&] {
        ++sleeps;
        // Noted inside the listener, since the lock is let go soon after it returns.
        lockHeldDuringListeners = events.holdsDelayLock();
    });
    auto onWake = events.didWake.connect([&] { ++wakes; });

    announce(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sleeps == 1; }, busDeadlineMs));
    EXPECT_TRUE(lockHeldDuringListeners);
    EXPECT_TRUE(QTest::qWaitFor([&] { return delayLocks() == 0; }, busDeadlineMs)) << "sleep may go on";
    EXPECT_EQ(wakes, 0);

    announce(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return wakes == 1; }, busDeadlineMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return delayLocks() == 1; }, busDeadlineMs)) << "ready for the next sleep";
}

} // namespace
} // namespace quellora::platform
