#include "platform/time/QtTime.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace std::chrono_literals;
using quellora::Millis;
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

// Boot time, the clock the service's timers run on.
std::int64_t bootNs()
{
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

double bootMs()
{
    return static_cast<double>(bootNs()) / 1e6;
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

TEST(QtTimerService, TellsHowLongATimerHasLeft)
{
    QtTimerService timers;
    // Plain, coalescing and repeating timers keep their time in three ways.
    Timer plain = timers.once(10s, [] {});
    Timer coalescing = timers.once(
        10s, [] {}, 1s);
    Timer repeating = timers.repeating(10s, [] {});
    for (const Timer* timer : {&plain, &coalescing, &repeating}) {
        EXPECT_LE(timer->remaining(), Millis(10s));
        EXPECT_GT(timer->remaining(), Millis(5s)); // generous: a loaded machine may be slow to get here
    }
    plain.reset();
    EXPECT_EQ(plain.remaining(), Millis(0));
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

// Periodic timers with a tolerance (the scheduler's pass, the Idle Guard's
// evaluation, the status refresh) wake the program together: the slower one
// fires at an instant the faster one fires at too, and neither ever fires
// before its time.
TEST(QtTimerService, TimersWithToleranceShareTheirWakeups)
{
    QtTimerService timers;
    std::vector<double> fast;
    std::vector<double> slow;
    const double armedAfter = bootMs();
    Timer a = timers.repeating(200ms, [&] { fast.push_back(bootMs()); }, 60ms);
    Timer b = timers.repeating(450ms, [&] { slow.push_back(bootMs()); }, 120ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return slow.size() >= 8; }, 60000));
    a.reset();
    b.reset();

    // The n-th time of each is n intervals after it was armed; a firing that
    // waited to share a wakeup does not move the ones after it.
    for (const auto* fires : {&fast, &slow}) {
        const double interval = fires == &fast ? 200 : 450;
        for (std::size_t i = 0; i < fires->size(); ++i)
            EXPECT_GE((*fires)[i], armedAfter + interval * static_cast<double>(i + 1) - 1)
                << "fire " << i << " came early";
    }
    // The first few find their way into each other's windows; after them one
    // wakeup runs both, a moment apart. A loaded machine may take the program
    // off the processor between the two once; timers that woke it apart
    // would land up to 100 ms apart at random, and all but one close is then
    // a long shot.
    std::size_t together = 0;
    for (std::size_t i = 3; i < slow.size(); ++i) {
        const auto nearest = std::min_element(fast.begin(), fast.end(), [&](double x, double y) {
            return std::abs(x - slow[i]) < std::abs(y - slow[i]);
        });
        ASSERT_NE(nearest, fast.end());
        if (std::abs(*nearest - slow[i]) < 40)
            ++together;
    }
    EXPECT_GE(together + 1, slow.size() - 3) << "slow fires woke the program on their own";
}

// A repeating timer with a tolerance is armed on its own period: each time is
// a whole number of intervals (one, unless the loop missed some) after the
// one before, wherever in its tolerance the firing came, and each instant it
// is armed for lies inside its tolerance. This reads the times the service
// arms, not a stopwatch, so a loaded machine cannot make it fail.
TEST(QtTimerService, ARepeatingTimerWithAToleranceIsArmedOnItsPeriodWhereverItsFiringsCame)
{
    constexpr auto interval = std::chrono::nanoseconds(100ms);
    constexpr auto tolerance = std::chrono::nanoseconds(30ms);
    QtTimerService timers;
    // Another period whose instants fall inside some of the first one's
    // windows, so those firings wait to share a wakeup.
    Timer other = timers.repeating(
        70ms, [] {}, 20ms);
    struct Seen {
        quellora::TimerInstant firedAt;
        quellora::WakeupPlan::Firing next;
    };
    std::vector<Seen> seen;
    Timer tick;
    tick = timers.repeating(
        100ms,
        [&] {
            seen.push_back({quellora::TimerInstant(bootNs()), *timers.plannedFiring(tick.id())});
        },
        30ms);
    const auto first = timers.plannedFiring(tick.id());
    ASSERT_TRUE(first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() >= 20; }, 60000));
    const auto id = tick.id();
    tick.reset();
    other.reset();

    auto due = first->due;
    auto fireAt = first->fireAt;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const auto& [firedAt, next] = seen[i];
        ASSERT_GE(fireAt, due) << i;
        ASSERT_LE(fireAt, due + tolerance) << i;
        EXPECT_GE(firedAt, due) << "fire " << i << " came early";
        const auto step = next.due - due;
        ASSERT_GT(step.count(), 0) << i;
        EXPECT_EQ(step % interval, std::chrono::nanoseconds(0)) << "time " << i + 1 << " left the period";
        EXPECT_LE(next.due - interval, firedAt) << "time " << i + 1 << " passed over one still ahead";
        due = next.due;
        fireAt = next.fireAt;
    }
    EXPECT_FALSE(timers.plannedFiring(id)) << "a cancelled timer leaves the plan";
}
