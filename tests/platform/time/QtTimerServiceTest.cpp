#include "platform/time/QtTime.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include <vector>

using namespace std::chrono_literals;
using quellora::Timer;
using quellora::platform::QtTimerService;

namespace {

// Runs the main loop until `done` or the deadline.
template <typename Pred>
bool spinUntil(Pred done, int deadlineMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < deadlineMs)
        QTest::qWait(5);
    return done();
}

} // namespace

TEST(QtTimerService, OneShotFiresOnceAfterItsDelay)
{
    QtTimerService timers;
    QElapsedTimer clock;
    clock.start();
    int calls = 0;
    qint64 firedAt = -1;
    Timer t = timers.once(120ms, [&] {
        ++calls;
        firedAt = clock.elapsed();
    });
    ASSERT_TRUE(spinUntil([&] { return calls > 0; }));
    QTest::qWait(200);
    EXPECT_EQ(calls, 1);
    EXPECT_GE(firedAt, 115);
    EXPECT_FALSE(t.armed());
}

TEST(QtTimerService, RepeatingFiresUntilCancelledEvenFromItsOwnCallback)
{
    QtTimerService timers;
    int ticks = 0;
    Timer t;
    t = timers.repeating(20ms, [&] {
        if (++ticks == 3)
            t.reset();
    });
    ASSERT_TRUE(spinUntil([&] { return ticks >= 3; }));
    QTest::qWait(120);
    EXPECT_EQ(ticks, 3);
}

TEST(QtTimerService, DroppedHandleCancelsAndZeroDelayStillFires)
{
    QtTimerService timers;
    int cancelledCalls = 0;
    int immediateCalls = 0;
    {
        Timer dropped = timers.once(30ms, [&] { ++cancelledCalls; });
    }
    Timer immediate = timers.once(0ms, [&] { ++immediateCalls; });
    ASSERT_TRUE(spinUntil([&] { return immediateCalls == 1; }));
    QTest::qWait(100);
    EXPECT_EQ(cancelledCalls, 0);
}

TEST(QtTimerService, PostedTasksRunOnTheLoopInOrder)
{
    QtTimerService timers;
    std::vector<int> order;
    timers.post([&] { order.push_back(1); });
    timers.post([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    ASSERT_TRUE(spinUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}
