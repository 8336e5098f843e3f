#include "platform/time/QtTime.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <vector>

using namespace std::chrono_literals;
using quellora::Timer;
using quellora::platform::QtTimerService;

namespace {

constexpr int deadlineMs = 10000;

// Runs the main loop until `done` or the deadline.
template <typename Pred>
bool spinUntil(Pred done)
{
    return QTest::qWaitFor(done, deadlineMs);
}

// Runs the main loop until a timer armed now for `span` on the same service
// has fired: whatever fell due before it has been delivered by then (in that
// pass of the loop at the latest), however late a loaded machine runs it.
bool letPass(QtTimerService& timers, std::chrono::milliseconds span)
{
    bool passed = false;
    Timer witness = timers.once(span, [&] { passed = true; });
    const bool came = QTest::qWaitFor([&] { return passed; }, deadlineMs);
    QCoreApplication::processEvents();
    return came;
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
    ASSERT_TRUE(letPass(timers, 360ms)); // three more of its delays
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
    ASSERT_TRUE(letPass(timers, 120ms)); // six more of its intervals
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
    ASSERT_TRUE(letPass(timers, 90ms)); // past the dropped one's time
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
