/*
 * Takes one marker path in turn through absence, a regular file, a link and a folder, with one
 * status object asked again after each change, and expects holding for the regular file of the
 * expected owner alone.
 */
#include "platform/guards/OwnerMarkerHelperStatus.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace quellora::platform {
namespace {

using Activity = LidGuardHelperActivity;

TEST(OwnerMarkerHelperStatusTest, OnlyATrustedRegularMarkerMeansHolding)
{
    testing::TempDir base;
    const std::string marker = base / "owns-sleep-override";
    const std::uint32_t me = ::geteuid();
    OwnerMarkerHelperStatus status(base.path().string(), me);
    EXPECT_EQ(status.activity(), Activity::notHolding) << "no marker";

    std::ofstream(marker) << "owned\n";
    EXPECT_EQ(status.activity(), Activity::holding);
    EXPECT_EQ(OwnerMarkerHelperStatus(base.path().string(), me + 1).activity(), Activity::notHolding)
        << "a marker of someone else";

    // The link leads to the same file that was accepted above, so being a link is its one
    // difference.
    std::filesystem::rename(marker, base / "elsewhere");
    std::filesystem::create_symlink(base / "elsewhere", marker);
    EXPECT_EQ(status.activity(), Activity::notHolding) << "a link";

    std::filesystem::remove(marker);
    std::filesystem::create_directory(marker);
    EXPECT_EQ(status.activity(), Activity::notHolding) << "a folder";
}

} // namespace
} // namespace quellora::platform
