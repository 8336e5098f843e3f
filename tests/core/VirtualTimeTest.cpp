#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::chrono_literals;
using quellora::Millis;
using quellora::Timer;
using quellora::TimePoint;
using quellora::testing::VirtualTime;

TEST(VirtualTime, FiresDueTimersInOrderWithTheClockAtTheirMoment)
{
    VirtualTime time{TimePoint(1000s)};
    std::vector<std::string> fired;
    Timer late = time.once(3s, [&] { fired.push_back("late@" + std::to_string(time.now().time_since_epoch().count())); });
    Timer early = time.once(1s, [&] { fired.push_back("early@" + std::to_string(time.now().time_since_epoch().count())); });
    Timer tick = time.repeating(2s, [&] { fired.push_back("tick"); });
    time.advance(5s);
    EXPECT_EQ(fired, (std::vector<std::string>{"early@1001000", "tick", "late@1003000", "tick"}));
    EXPECT_EQ(time.now(), TimePoint(1005s));
}

TEST(VirtualTime, TimerIsCancelledWhenItsOwnerGoes)
{
    VirtualTime time{TimePoint(0s)};
    int calls = 0;
    {
        Timer t = time.repeating(1s, [&] { ++calls; });
        time.advance(2s);
    }
    time.advance(5s);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(time.armedCount(), 0u);
}

TEST(VirtualTime, CallbackMayCancelOrRearmTimers)
{
    VirtualTime time{TimePoint(0s)};
    Timer repeating;
    Timer chained;
    int ticks = 0;
    repeating = time.repeating(1s, [&] {
        if (++ticks == 3) {
            repeating.reset();
            chained = time.once(10s, [&] { ticks += 100; });
        }
    });
    time.advance(20s);
    EXPECT_EQ(ticks, 103);
}

TEST(VirtualTime, PostedTasksRunBeforeLaterTimers)
{
    VirtualTime time{TimePoint(0s)};
    std::vector<int> order;
    Timer t = time.once(1s, [&] {
        order.push_back(1);
        time.post([&] { order.push_back(2); });
    });
    Timer u = time.once(1s, [&] { order.push_back(3); });
    time.advance(1s);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// Tolerances act as on the program's own loop: a timer fires at its moment
// unless a tolerance lets it share another timer's, and a repeating timer
// delayed so keeps its period: the next firing is not delayed with it.
TEST(VirtualTime, AToleranceDelaysOneFiringToShareItNeverTheNext)
{
    VirtualTime time{TimePoint(0s)};
    std::vector<TimePoint> fires;
    Timer tick = time.repeating(
        5s, [&] { fires.push_back(time.now()); }, 1s);
    Timer other = time.once(
        5600ms, [] {}, 100ms);
    EXPECT_EQ(time.nextDue(), TimePoint(5600ms));
    time.advance(1h);
    ASSERT_EQ(fires.size(), 720u);
    EXPECT_EQ(fires.front(), TimePoint(5600ms)) << "with the other timer";
    for (std::size_t n = 2; n <= fires.size(); ++n)
        ASSERT_EQ(fires[n - 1], TimePoint(n * 5s)) << "fire " << n;
}

// A timer whose tolerance holds another timer's moment fires with it; one
// that fires at its own moment draws in those whose tolerance holds it.
TEST(VirtualTime, TimersWhoseTolerancesOverlapShareOneMoment)
{
    VirtualTime time{TimePoint(0s)};
    std::vector<std::string> fired;
    auto record = [&](const char* name) {
        return [&, name] { fired.push_back(name + ("@" + std::to_string(time.now().time_since_epoch().count()))); };
    };
    Timer pass = time.repeating(5s, record("pass"), 1s);     // [5, 6], [10, 11], [15, 16] …
    Timer guard = time.repeating(10s, record("guard"), 2s);  // [10, 12]: with the pass at 10
    Timer once = time.once(14500ms, record("once"), 1500ms); // [14.5, 16]: drawn in by the pass at 15
    Timer exact = time.once(15s, record("exact"));           // no tolerance: at its moment
    time.advance(16s);
    EXPECT_EQ(fired, (std::vector<std::string>{"pass@5000", "pass@10000", "guard@10000", "pass@15000", "once@15000",
                                               "exact@15000"}));
}

// Like a kernel timer that missed expirations while the computer slept, a
// repeating timer fires once for the moments time jumped past, then keeps
// its period from its first due moment.
TEST(VirtualTime, MomentsJumpedPastFoldIntoOneFiring)
{
    VirtualTime time{TimePoint(0s)};
    std::vector<TimePoint> fires;
    Timer tick = time.repeating(
        5s, [&] { fires.push_back(time.now()); }, 1s);
    time.advance(6s);
    time.jumpTo(TimePoint(63s));
    time.advance(10s);
    EXPECT_EQ(fires, (std::vector<TimePoint>{TimePoint(5s), TimePoint(63s), TimePoint(65s), TimePoint(70s)}));
}
