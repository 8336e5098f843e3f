#include "ui/design/AnimationDriver.h"

#include <gtest/gtest.h>

#include <vector>

namespace quellora::ui {
namespace {

// Everything that moves on a screen rides one timer at the fastest pace; each
// rider is called on the ticks nearest its own pace, keeping its average, and
// the timer stops when the last rider leaves.
TEST(AnimationDriver, RidersShareOneTickAtTheFastestPace)
{
    AnimationDriver animation;
    EXPECT_EQ(animation.tickPace(), 0);
    int fast = 0;
    int slow = 0;
    int pulse = 0;
    AnimationDriver::Ride pulseRide = animation.ride(1, [&] { ++pulse; });
    EXPECT_NEAR(animation.tickPace(), 1, 1e-9);
    AnimationDriver::Ride fastRide = animation.ride(60, [&] { ++fast; });
    AnimationDriver::Ride slowRide = animation.ride(30, [&] { ++slow; });
    EXPECT_NEAR(animation.tickPace(), 1000.0 / 17, 1e-9);
    EXPECT_NEAR(slowRide.pace(), 1000.0 / 33, 1e-9);

    constexpr int ticks = 600; // 10.2 s of 17 ms ticks
    for (int k = 0; k < ticks; ++k)
        animation.tick();
    EXPECT_EQ(fast, ticks);
    EXPECT_NEAR(slow, ticks * 17.0 / 33, 1);
    EXPECT_NEAR(pulse, ticks * 17.0 / 1000, 1);

    fastRide.stop();
    EXPECT_NEAR(animation.tickPace(), 1000.0 / 33, 1e-9);
    {
        const AnimationDriver::Ride gone = std::move(slowRide);
        EXPECT_FALSE(slowRide.isRiding());
        EXPECT_TRUE(gone.isRiding());
    }
    EXPECT_NEAR(animation.tickPace(), 1, 1e-9);
    pulseRide = AnimationDriver::Ride();
    EXPECT_EQ(animation.riders(), 0);
    EXPECT_EQ(animation.tickPace(), 0);
}

// A frame may end its own ride or another's, or start one, in the middle of
// a tick: riders that left are not called, and a new one waits a tick.
TEST(AnimationDriver, RidersMayComeAndGoDuringATick)
{
    AnimationDriver animation;
    std::vector<int> called;
    AnimationDriver::Ride second;
    AnimationDriver::Ride third;
    AnimationDriver::Ride first = animation.ride(60, [&] {
        called.push_back(1);
        second.stop();
        third = animation.ride(60, [&] { called.push_back(3); });
    });
    second = animation.ride(60, [&] { called.push_back(2); });
    animation.tick();
    EXPECT_EQ(called, std::vector<int>{1});
    called.clear();
    first.stop();
    animation.tick();
    EXPECT_EQ(called, std::vector<int>{3});
}

// Rides outlive their driver harmlessly (a widget deleted after the screen's
// driver, as children are).
TEST(AnimationDriver, ARideOutlivesItsDriver)
{
    AnimationDriver::Ride ride;
    {
        AnimationDriver animation;
        ride = animation.ride(30, [] {});
        EXPECT_TRUE(ride.isRiding());
    }
    EXPECT_FALSE(ride.isRiding());
    EXPECT_EQ(ride.pace(), 0);
}

} // namespace
} // namespace quellora::ui
