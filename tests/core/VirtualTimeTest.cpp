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
