/*
 * Pins down the lifetimes of Signal and Connection: a slot is called only while its connection
 * lives, even if that ends in the middle of a notify, and either side may go first.
 */
#include "core/util/Signal.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using quellora::Connection;
using quellora::Signal;

TEST(Signal, DeliversToConnectedSlotsUntilTheConnectionGoes)
{
    Signal<int> changed;
    std::vector<int> seen;
    {
        Connection c = changed.connect([&](int v) { seen.push_back(v); });
        changed.notify(1);
    }
    changed.notify(2);
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_EQ(changed.slotCount(), 0u);
}

TEST(Signal, SlotDisconnectedDuringEmitIsNotCalled)
{
    Signal<> changed;
    int secondCalls = 0;
    // Held in an optional so the first slot can destroy it while notify is still going through the
    // slots.
    std::optional<Connection> second;
    Connection first = changed.connect([&] { second.reset(); });
    second.emplace(changed.connect([&] { ++secondCalls; }));
    changed.notify();
    EXPECT_EQ(secondCalls, 0);
}

TEST(Signal, ConnectionMayOutliveTheSignal)
{
    Connection c;
    {
        Signal<> changed;
        c = changed.connect([] {});
    }
    // Letting go must not reach into the signal, which is already destroyed.
    c.reset();
    EXPECT_FALSE(c.connected());
}
