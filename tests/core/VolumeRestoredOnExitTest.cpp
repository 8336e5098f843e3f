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
    volume.enforceAudibleEverywhere(0.8f, true); // a restarted ring raises again
    EXPECT_TRUE(volume.hasOutstanding());
    EXPECT_FALSE(system.outputs["default"].muted);

    volume.restoreOutstanding();
    EXPECT_FLOAT_EQ(system.outputs["default"].volume, 0.2f) << "the first saved levels, not the raised ones";
    EXPECT_TRUE(system.outputs["default"].muted);
    EXPECT_FALSE(volume.hasOutstanding());
    volume.restoreOutstanding();
    EXPECT_EQ(system.restoreCalls, 1) << "nothing left to restore";
}

TEST(VolumeRestoredOnExitTest, ARingThatRestoredItselfLeavesNothingForTheExit)
{
    testing::FakeSystemVolume system;
    VolumeRestoredOnExit volume(system);
    const auto saved = volume.enforceAudibleEverywhere(0.6f, true);
    volume.restore(saved);
    EXPECT_FALSE(volume.hasOutstanding());
    volume.restoreOutstanding();
    EXPECT_EQ(system.restoreCalls, 1);
}

} // namespace
} // namespace quellora
