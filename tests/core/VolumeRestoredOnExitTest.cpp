/*
 * These tests cover a wrapper around the system volume that remembers what a ring changed, so that
 * an exit in mid-ring can undo it. Enforcing records the levels, a normal restore clears the
 * record, and the exit restore uses it up and shuts out later raises. The fake's call counters
 * show which calls got through to the system.
 */
#include "core/shell/VolumeRestoredOnExit.h"
#include "support/fakes/FakeSystemVolume.h"

#include <gtest/gtest.h>

namespace quellora {
namespace {

TEST(VolumeRestoredOnExitTest, AnEndMidRingPutsBackTheLevelsFromBeforeTheRing)
{
    testing::FakeSystemVolume system;
    system.outputs["default"] = {0.2f, true};
    VolumeRestoredOnExit volume(system);

    volume.enforceAudibleEverywhere(0.6f, true);
    // The second raise finds 0.6 and unmuted, the ring's own levels. Keeping those in place of 0.2
    // and muted would leave the output loud after the exit.
    volume.enforceAudibleEverywhere(0.8f, true); // a restarted ring raises again
    EXPECT_TRUE(volume.hasOutstanding());
    EXPECT_FALSE(system.outputs["default"].muted);

    volume.restoreForExit();
    EXPECT_FLOAT_EQ(system.outputs["default"].volume, 0.2f) << "the first saved levels, not the raised ones";
    EXPECT_TRUE(system.outputs["default"].muted);
    EXPECT_FALSE(volume.hasOutstanding());
    volume.restoreForExit();
    EXPECT_EQ(system.restoreCalls, 1) << "nothing left to restore";
}

TEST(VolumeRestoredOnExitTest, ARingThatRestoredItselfLeavesNothingForTheExit)
{
    testing::FakeSystemVolume system;
    VolumeRestoredOnExit volume(system);
    const auto saved = volume.enforceAudibleEverywhere(0.6f, true);
    // The ring's own restore still reaches the system, which accounts for the single call counted
    // below.
    volume.restore(saved);
    EXPECT_FALSE(volume.hasOutstanding());
    volume.restoreForExit();
    EXPECT_EQ(system.restoreCalls, 1);
}

TEST(VolumeRestoredOnExitTest, TheRingsGuardCannotRaiseAgainAfterTheExitRestore)
{
    testing::FakeSystemVolume system;
    system.outputs["default"] = {0.2f, true};
    VolumeRestoredOnExit volume(system);
    volume.enforceAudibleEverywhere(0.6f, true);

    volume.restoreForExit();
    // The ring still runs until the event loop ends: its guard ticks, or it
    // restarts and raises again.
    volume.holdAudible(0.6f, true);
    EXPECT_TRUE(volume.enforceAudibleEverywhere(0.8f, true).empty());

    EXPECT_FLOAT_EQ(system.outputs["default"].volume, 0.2f);
    EXPECT_TRUE(system.outputs["default"].muted);
    // The late calls must stop in the wrapper: no hold arrives, and the one enforce is from before
    // the exit.
    EXPECT_EQ(system.holdCalls, 0);
    EXPECT_EQ(system.enforceCalls, 1);
}

} // namespace
} // namespace quellora
