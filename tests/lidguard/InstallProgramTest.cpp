#include "LidGuardTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace quellora::lidguard::testing {
namespace {

// The install program works only as the root-owned copy a package installed;
// the one in the build tree refuses with a message the application shows.
TEST(InstallProgramTest, RefusesToRunFromTheBuildTree)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the install program runs as root";
    const std::string requestFolder = "/var/lib/Dovrel/DezAzizu/requests/" + std::to_string(testUid);
    const bool folderWasThere = std::filesystem::exists(requestFolder);
    {
        ChildRun install(LIDGUARD_INSTALL_PROGRAM, {LIDGUARD_INSTALL_PROGRAM}, {"PKEXEC_UID=4242"});
        EXPECT_EQ(install.wait(), 1);
        EXPECT_NE(install.errorOutput().find("not from its root-owned installed place"), std::string::npos)
            << install.errorOutput();
    }
    if (!folderWasThere) {
        EXPECT_FALSE(std::filesystem::exists(requestFolder));
    }
}

} // namespace
} // namespace quellora::lidguard::testing
