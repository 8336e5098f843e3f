/*
 * Runs makeUserRequestFolder on a folder chain inside a temporary folder and inspects owners and
 * modes on the disk. One test covers a first and a repeated installation, the other the
 * arrangements that must be refused. The tests need root, because folders are handed to ids other
 * than the caller's.
 */
#include "LidGuardTestSupport.h"

#include "parts/RequestFolderSetup.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace quellora::lidguard::testing {
namespace {

namespace fs = std::filesystem;

struct RequestFolderSetupTest : ::testing::Test {
    quellora::testing::TempDir temp;
    fs::path base = temp.path() / "var/lib/Dovrel/DezAzizu";
    fs::path userFolder = base / "requests" / std::to_string(testUid);
    std::string failure;

    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "the install program runs as root";
        // The folder above the chain gets a known mode, so the outcome does not depend on how the
        // temporary folder was made.
        fs::permissions(temp.path(), fs::perms(0755));
    }
};

TEST_F(RequestFolderSetupTest, MakesRootsChainAndHandsTheLastFolderToTheUser)
{
    // User 4242 and group 4343 differ here, so mixing up the two ids would show below.
    ASSERT_TRUE(makeUserRequestFolder(base.string(), testUid, otherUid, failure)) << failure;
    struct stat info {};
    // lstat does not follow links, so this proves that the folder itself is there and not a link
    // to one.
    ASSERT_EQ(::lstat(userFolder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_uid, testUid);
    EXPECT_EQ(info.st_gid, otherUid);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    ASSERT_EQ(::lstat((base / "requests").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 0u);
    EXPECT_EQ(info.st_mode & 07777, 0711u) << "others could list the guard's users";

    // Installing again hands the same folder over again, and closes a
    // "requests" folder that an earlier installation left open to listing.
    ASSERT_EQ(::chmod(userFolder.c_str(), 0777), 0);
    ASSERT_EQ(::chmod((base / "requests").c_str(), 0755), 0);
    EXPECT_TRUE(makeUserRequestFolder(base.string(), testUid, testUid, failure)) << failure;
    ASSERT_EQ(::lstat(userFolder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    ASSERT_EQ(::lstat((base / "requests").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0711u);
}

// Both cases must fail without side effects: the link's target stays root's, and no folder is made
// below one that the user owns.
TEST_F(RequestFolderSetupTest, RefusesLinksAndFoldersOthersControl)
{
    // A link where the user's folder goes: following it would hand root's
    // folder to the user.
    const fs::path target = temp.path() / "roots-own";
    fs::create_directories(target);
    fs::create_directories(base / "requests");
    fs::create_directory_symlink(target, userFolder);
    EXPECT_FALSE(makeUserRequestFolder(base.string(), testUid, testUid, failure));
    EXPECT_FALSE(failure.empty());
    struct stat info {};
    ASSERT_EQ(::lstat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 0u);

    // A folder on the way that the user owns.
    fs::remove(userFolder);
    // Whoever owns "requests" could swap the entries in it while root works there.
    ASSERT_EQ(::chown((base / "requests").c_str(), testUid, testUid), 0);
    EXPECT_FALSE(makeUserRequestFolder(base.string(), testUid, testUid, failure));
    EXPECT_FALSE(fs::exists(userFolder));
}

} // namespace
} // namespace quellora::lidguard::testing
