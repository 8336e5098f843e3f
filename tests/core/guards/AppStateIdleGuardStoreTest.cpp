/*
 * Checks that the idle guard's store is a thin view of the application state: it hands out the
 * state's own alarm list, and saving a configuration updates the settings and reaches storage in
 * one write.
 */
#include "core/guards/AppStateIdleGuardStore.h"

#include "support/Alarms.h"
#include "support/InMemoryStateStorage.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

namespace quellora::testing {
namespace {

TEST(AppStateIdleGuardStore, SavingTheConfigurationWritesTheStateFileOnce)
{
    VirtualTime time(TimePoint(Seconds(1'741'000'000)));
    InMemoryStateStorage storage;
    AppState state(time, [] { return Calendar::utc(); }, storage);
    state.addAlarm(alarmAt(7, 0));
    AppStateIdleGuardStore store(state);
    EXPECT_EQ(&store.alarms(), &state.alarms());

    IdleGuardConfig config;
    config.lastTriggeredAt = time.now();
    // Taken after the setup, so writes made by it do not count.
    const auto writes = storage.writes.size();
    store.saveIdleGuard(config);
    EXPECT_EQ(storage.writes.size(), writes + 1);
    EXPECT_EQ(store.settings().idleGuard, config);
    EXPECT_NE(storage.writes.back().find("lastTriggeredAt"), std::string::npos);
}

} // namespace
} // namespace quellora::testing
