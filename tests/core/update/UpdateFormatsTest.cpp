/*
 * Covers the rules that the contents of an update have to meet: paths, modes and types of entries,
 * a budget for their number and size, the build record and the manifest. Two helpers write
 * manifest JSON around a valid core, so that a test adds just the entries it is about. Checks that
 * return an UpdateFailure directly, such as checkBuildRecord(), are empty on success, so
 * EXPECT_FALSE there means accepted. The last test fixes the names used beside the install folder.
 */
#include "core/update/UpdateFormats.h"
#include "core/update/ArchiveRules.h"
#include "core/update/UpdateFailure.h"

#include <gtest/gtest.h>

namespace quellora::update {
namespace {

const std::string shaHex(64, 'a');

// The mode is written as a decimal JSON number, so octal 0755 becomes 493. Directories pass
// withSha as false, because the manifest refuses a checksum on them.
std::string entry(const std::string& path, const std::string& type, int mode, bool withSha = true)
{
    std::string text = R"({"path":")" + path + R"(","type":")" + type + R"(","mode":)" + std::to_string(mode);
    if (withSha)
        text += R"(,"sha256":")" + shaHex + "\"";
    return text + "}";
}

// The three fixed entries are enough for a valid manifest. If one with an extra entry is refused,
// that entry is the cause.
std::string manifest(const std::vector<std::string>& extra)
{
    std::string text = R"({"entries":[)" + entry("bin", "dir", 0755, false) + "," + entry("bin/dovrel", "file", 0755)
                       + "," + entry("build.json", "file", 0644);
    for (const auto& e : extra)
        text += "," + e;
    return text + "]}";
}

TEST(ArchiveRulesTest, EntryPaths)
{
    struct Case {
        const char* path;
        const char* plain; // nullptr: refused
    };
    // One trailing slash is dropped, but an empty part inside the path is refused. Two dots count
    // only as a whole part, so a..b passes while bin/.. doesn't.
    for (const auto& c : {
             Case{"bin/dovrel", "bin/dovrel"},
             Case{"share/dovrel/", "share/dovrel"},
             Case{"a..b/c", "a..b/c"},
             Case{"", nullptr},
             Case{"/", nullptr},
             Case{"/etc/passwd", nullptr},
             Case{"../x", nullptr},
             Case{"bin/../../x", nullptr},
             Case{"bin/..", nullptr},
             Case{"./bin", nullptr},
             Case{"bin//x", nullptr},
             Case{"bin\\x", nullptr},
             Case{"bin/x\n", nullptr},
         }) {
        const auto result = checkEntryPath(c.path);
        EXPECT_EQ(result.ok(), c.plain != nullptr) << c.path;
        if (c.plain && result) {
            EXPECT_EQ(*result, c.plain);
        }
    }
    // The characters are harmless, so only the length can refuse this one.
    EXPECT_FALSE(checkEntryPath(std::string(2000, 'a')));
}

TEST(ArchiveRulesTest, EntryModesAndTypes)
{
    for (const std::uint32_t mode : {0755U, 0644U, 0700U, 0400U, 0555U})
        EXPECT_TRUE(checkEntryMode(mode)) << std::oct << mode;
    // In order: setuid, setgid and sticky bits, write access for others or the group, no read
    // access for the owner, and file type bits above the permissions.
    for (const std::uint32_t mode : {04755U, 02755U, 01755U, 0777U, 0646U, 0664U, 0044U, 0100755U})
        EXPECT_FALSE(checkEntryMode(mode)) << std::oct << mode;
    EXPECT_TRUE(checkEntryType(ArchiveEntryType::file));
    EXPECT_TRUE(checkEntryType(ArchiveEntryType::directory));
    for (const auto type : {ArchiveEntryType::symlink, ArchiveEntryType::hardlink, ArchiveEntryType::device,
                            ArchiveEntryType::fifo, ArchiveEntryType::socket, ArchiveEntryType::other})
        EXPECT_FALSE(checkEntryType(type));
}

TEST(ArchiveRulesTest, BudgetCapsEntriesAndBytes)
{
    ArchiveBudget count(ArchiveLimits{.maxEntries = 2, .maxTotalBytes = 100});
    EXPECT_TRUE(count.add(10));
    EXPECT_TRUE(count.add(10));
    // Adds no bytes, so only the entry limit of 2 can refuse it.
    EXPECT_FALSE(count.add(0));
    ArchiveBudget bytes(ArchiveLimits{.maxEntries = 10, .maxTotalBytes = 100});
    EXPECT_TRUE(bytes.add(60));
    // 60 + 40 reaches the limit of 100 exactly and still fits; one more byte doesn't.
    EXPECT_TRUE(bytes.add(40));
    EXPECT_FALSE(bytes.add(1));
    ArchiveBudget huge(ArchiveLimits{.maxEntries = 10, .maxTotalBytes = 100});
    EXPECT_FALSE(huge.add(UINT64_MAX));
}

TEST(UpdateFormatsTest, BuildRecordIsStrict)
{
    const auto record = BuildRecord::decode(R"({"appId":"com.dovrel.app","version":"1.5","build":7})");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->build, 7);
    EXPECT_EQ(BuildRecord::decode(record->encode())->version, "1.5");
    // Stricter than the release notice: an unknown key such as x refuses the record instead of
    // being ignored.
    for (const char* text :
         {"", "{}", R"({"appId":"com.dovrel.app","version":"1.5","build":"7"})",
          R"({"appId":"com.dovrel.app","version":"1.5","build":7.5})",
          R"({"appId":"com.dovrel.app","version":"1.5","build":7,"x":1})", R"({"appId":"com.dovrel.app","build":7})"})
        EXPECT_FALSE(BuildRecord::decode(text)) << text;
}

TEST(UpdateFormatsTest, BuildRecordMustMatchTheNoticeAndBeNewer)
{
    const ReleaseNotice notice{"1.5", 7, "https://dovrel.com/q.tar", std::nullopt, std::nullopt};
    EXPECT_FALSE(checkBuildRecord({"com.dovrel.app", "1.5", 7}, notice, 6));
    EXPECT_EQ(checkBuildRecord({"com.other.app", "1.5", 7}, notice, 6), UpdateFailure::notOurs);
    // The record must name the same build as the notice, so even a newer one is refused. The next
    // line shows that matching the notice isn't enough when that build is already running.
    EXPECT_EQ(checkBuildRecord({"com.dovrel.app", "1.5", 8}, notice, 6), UpdateFailure::wrongBuild);
    EXPECT_EQ(checkBuildRecord({"com.dovrel.app", "1.5", 7}, notice, 7), UpdateFailure::wrongBuild);
    EXPECT_EQ(checkBuildRecord({"com.dovrel.app", "1.5", 7}, notice, INT64_MAX), UpdateFailure::wrongBuild);
}

TEST(UpdateFormatsTest, ManifestAcceptsAWellFormedListAndRoundTrips)
{
    // Each folder is listed before what it contains. With the three fixed entries this makes six.
    const auto parsed =
        Manifest::decode(manifest({entry("share", "dir", 0755, false), entry("share/dovrel", "dir", 0700, false),
                                   entry("share/dovrel/a.png", "file", 0444)}));
    ASSERT_TRUE(parsed) << parsed.message();
    EXPECT_EQ(parsed->entries.size(), 6u);
    const auto again = Manifest::decode(parsed->encode());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->entries, parsed->entries);
}

TEST(UpdateFormatsTest, ManifestRefusesWhatNoReleaseHolds)
{
    // Paths must already be in plain form, so share/ is refused here although checkEntryPath()
    // would trim it. bin/dovrel is a duplicate, and lone/x has no entry for its folder. A file
    // needs a checksum and a directory must not have one. The last two use mode 420, which is
    // octal 0644, with an upper-case checksum, and a mode given as text.
    for (const auto& extra : {
             entry("../x", "file", 0644),
             entry("/etc/x", "file", 0644),
             entry("share/", "dir", 0755, false),
             entry("bin/dovrel", "file", 0755),
             entry("lone/x", "file", 0644),
             entry("x", "file", 04755),
             entry("x", "file", 0666),
             entry("x", "symlink", 0644),
             entry("x", "file", 0644, false),
             entry("x", "dir", 0755),
             entry("x", "dir", 0644, false),
             entry("manifest.json", "file", 0644),
             std::string(R"({"path":"x","type":"file","mode":420,"sha256":")") + std::string(64, 'A') + "\"}",
             std::string(R"({"path":"x","type":"file","mode":"0644","sha256":")") + shaHex + "\"}",
         })
        EXPECT_FALSE(Manifest::decode(manifest({extra}))) << extra;
    EXPECT_FALSE(Manifest::decode(R"({"entries":[]})")) << "no program and no build record";
    EXPECT_FALSE(Manifest::decode(R"({"entries":[],"more":1})"));
}

TEST(UpdateFormatsTest, NamesBesideTheInstallFolder)
{
    EXPECT_EQ(stagedName("dovrel", "A1"), ".dovrel.incoming-A1");
    EXPECT_EQ(unpackName("dovrel", "A1"), ".dovrel.unpack-A1");
    // Carries no tag, unlike the two names above, so an install folder has just one name for its
    // previous copy.
    EXPECT_EQ(previousName("dovrel"), ".dovrel.previous");
    // The shared prefix lets staged folders be recognised without knowing their tag.
    EXPECT_TRUE(stagedName("dovrel", "x").starts_with(leftoverPrefix("dovrel")));
    EXPECT_EQ(notInstalledLogLine(failureName(UpdateFailure::checksum)),
              "update not installed (checksum); opening the download page");
}

} // namespace
} // namespace quellora::update
