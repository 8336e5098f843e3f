/*
 * Builds signed archives in a temporary folder, runs them through prepareArchive and checks either
 * the unpacked tree or the UpdateFailure that came back. The fixture supplies an installed build
 * 6, a tree of build 7 and two signing keys; release() packs a whole tree, signedArchive() wraps
 * hand-written tar bytes, and prepare() takes what either returns. A prepared tree lies beside the
 * install folder, where swapInstallFolder puts it in place and removeLeftovers clears away what is
 * no longer wanted. Folder listings show whether a refused or failed step left something behind.
 */
#include "platform/update/ArchivePreparation.h"
#include "platform/update/InstallFolder.h"
#include "platform/update/StagedTree.h"

#include "ReleaseKit.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <limits>

#include <QCryptographicHash>

#include <sys/stat.h>

#include <filesystem>

namespace quellora::platform {
namespace {

using testing::TarWriter;
using update::UpdateFailure;
namespace fs = std::filesystem;

constexpr const char* archiveUrl = "https://dovrel.com/dovrel-7.tar";

// A running install of build 6 under base/apps/dovrel, a release of build 7
// signed with the shipped key, and a second key that is not shipped.
class ArchivePreparationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto key = testing::SigningKey::create(m_base.path(), "release");
        auto other = testing::SigningKey::create(m_base.path(), "stranger");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with
        // default-constructed keys.
        ASSERT_TRUE(key && other) << "the openssl tool is needed";
        m_key = *key;
        m_stranger = *other;
        fs::create_directories(m_apps);
        testing::makeInstallFolder(m_install, 6, m_base / "marker");
        testing::makeInstallFolder(m_base / "new", 7, m_base / "marker");
    }

    // The release script's archive and notice for `folder`.
    std::pair<std::string, update::ReleaseNotice> release(const std::string& folder, std::int64_t build,
                                                          const std::string& version = "1.5")
    {
        // The build number is in the folder name, so a test that packs several builds keeps them
        // apart: build 8 ends up as out-8/dovrel-8.tar.
        const auto out = m_base / ("out-" + std::to_string(build));
        const auto text = testing::makeRelease(folder, version, build, archiveUrl, m_key, out);
        // The ASSERT macros need a void function, so the checks here are not fatal. The value_or
        // calls let a failed release go on with an empty text and an empty notice instead of
        // reading an empty optional.
        EXPECT_TRUE(text);
        auto notice = update::ReleaseNotice::decode(text.value_or(""));
        EXPECT_TRUE(notice);
        return {out + "/dovrel-" + std::to_string(build) + ".tar", notice.value_or(update::ReleaseNotice{})};
    }

    // An archive of the test's own making, hashed and signed by the openssl tool.
    std::pair<std::string, update::ReleaseNotice> signedArchive(const QByteArray& bytes,
                                                                const testing::SigningKey* key = nullptr)
    {
        // Each call overwrites this one file, so an archive has to be prepared before the next one
        // is made.
        const auto path = m_base / "crafted.tar";
        testing::writeBytes(path, bytes);
        // The checksum and signature are taken from the finished file, so a malformed archive gets
        // past both checks and is refused for its contents.
        update::ReleaseNotice notice{"1.5", 7, archiveUrl, testing::opensslSha256(path),
                                     testing::opensslSignature(key ? *key : m_key, path)};
        return {path, notice};
    }

    // Only m_key counts as a shipped key here, so an archive signed with m_stranger must fail. The
    // running build is 6, and the two-minute deadline starts anew with each call.
    PreparationResult prepare(const std::string& archive, const update::ReleaseNotice& notice,
                              update::ArchiveLimits limits = {})
    {
        return prepareArchive(PreparationInput{
            .archivePath = archive,
            .notice = notice,
            .currentBuild = 6,
            .installFolder = m_install,
            .unique = "U1",
            .publicKeys = {m_key.publicRaw},
            .limits = limits,
            .deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2),
        });
    }

    // Declared first because m_apps and m_install are initialised from it, and members are
    // initialised in the order of their declaration.
    testing::TempDir m_base;
    std::string m_apps = m_base / "apps";
    std::string m_install = m_base / "apps/dovrel";
    testing::SigningKey m_key;
    testing::SigningKey m_stranger;
};

TEST_F(ArchivePreparationTest, AGoodReleaseUnpacksChecksAndSwapsIn)
{
    const auto [archive, notice] = release(m_base / "new", 7);
    EXPECT_TRUE(notice.isInstallable());
    const auto result = prepare(archive, notice);
    // The streamed text is evaluated only when the assertion fails, so std::get does not throw on
    // a result that holds the path.
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << update::failureName(std::get<UpdateFailure>(result));
    const auto unpacked = std::get<std::string>(result);
    // A sibling of the install folder normally shares its filesystem, and a rename cannot cross
    // filesystems.
    EXPECT_EQ(fs::path(unpacked).parent_path(), fs::path(m_apps));
    struct stat info {};
    ASSERT_EQ(::stat(unpacked.c_str(), &info), 0);
    // The mask drops the file-type bits that stat puts in st_mode along with the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "private until it is swapped in";
    // checkStagedTree returns the failure it found, if there was one, so a false result means the
    // tree passed.
    EXPECT_FALSE(checkStagedTree(unpacked, notice, 6, std::chrono::steady_clock::now() + std::chrono::minutes(1)));

    ASSERT_TRUE(swapInstallFolder(unpacked, m_install));
    EXPECT_EQ(testing::readText(m_install + "/share/dovrel/build.txt"), "7");
    EXPECT_EQ(readBuildRecord(m_install)->build, 7);
    // listing puts a space after each name and includes dotted names, so this text means that
    // dovrel is the single entry.
    EXPECT_EQ(testing::listing(m_apps), "dovrel ") << "the old tree is gone";
}

TEST_F(ArchivePreparationTest, UpperCaseChecksumMatches)
{
    auto [archive, notice] = release(m_base / "new", 7);
    // toupper takes values of unsigned char or EOF, hence the inner cast. Digits come back
    // unchanged.
    for (auto& c : *notice.sha256)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(std::holds_alternative<std::string>(prepare(archive, notice)));
}

TEST_F(ArchivePreparationTest, RefusedReleasesLeaveNothingBehind)
{
    const auto [good, goodNotice] = release(m_base / "new", 7);
    struct Case {
        const char* what;
        // Called inside the loop, not while the table is built: signedArchive reuses one path, so
        // archives made up front would all end as the last one.
        std::function<std::pair<std::string, update::ReleaseNotice>()> make;
        UpdateFailure expected;
    };
    // Pairs the good archive with a changed copy of its notice. The change is captured by value
    // because the parameter is gone once withNotice returns, while good and goodNotice outlive the
    // table.
    const auto withNotice = [&](auto change) {
        return [&, change] {
            auto notice = goodNotice;
            change(notice);
            return std::make_pair(good, notice);
        };
    };
    // These archives have no build.json. The entry under test has to be refused during unpacking,
    // before the content of the tree matters.
    const auto crafted = [&](auto build) {
        return [&, build] {
            TarWriter tar;
            build(tar);
            return signedArchive(tar.finish());
        };
    };
    // Starts with a build record that fits the notice, so the refusal comes from what the case
    // adds or leaves out after it.
    const auto release7 = [&](auto build) {
        return [&, build] {
            TarWriter tar;
            tar.file("build.json", R"({"appId":"com.dovrel.app","version":"1.5","build":7})");
            build(tar);
            return signedArchive(tar.finish());
        };
    };
    // The wrong-checksum case swaps one digit for another valid one, 'a' for 'b' and otherwise
    // 'a', so the text keeps its length and form and only the comparison can fail.
    const std::vector<Case> cases = {
        {"wrong checksum", withNotice([](auto& n) { (*n.sha256)[10] = (*n.sha256)[10] == 'a' ? 'b' : 'a'; }),
         UpdateFailure::checksum},
        {"no checksum", withNotice([](auto& n) { n.sha256.reset(); }), UpdateFailure::checksum},
        {"no signature", withNotice([](auto& n) { n.signature.reset(); }), UpdateFailure::signature},
        {"signed by another key",
         [&] {
             // The right checksum is kept, so the signature is the one thing wrong with this
             // notice.
             return std::make_pair(good, update::ReleaseNotice{goodNotice.version, 7, archiveUrl, goodNotice.sha256,
                                                               testing::opensslSignature(m_stranger, good)});
         },
         UpdateFailure::signature},
        {"absolute path", crafted([](TarWriter& t) { t.file("/tmp/evil", "x"); }), UpdateFailure::unpack},
        {"dot-dot", crafted([](TarWriter& t) { t.file("../evil", "x"); }), UpdateFailure::unpack},
        {"nested dot-dot", crafted([](TarWriter& t) {
             // The path starts inside the tree, but bin/../../evil comes down to ../evil, one
             // level above the unpack folder.
             t.folder("bin");
             t.file("bin/../../evil", "x");
         }),
         UpdateFailure::unpack},
        {"symlink out", crafted([](TarWriter& t) {
             // Type '2' is a symbolic link. An unpacker that followed it would write the next
             // entry to /tmp/evil, which the loop below looks for.
             t.special("bin", '2', "/tmp");
             t.file("bin/evil", "x");
         }),
         UpdateFailure::unpack},
        {"hard link", crafted([](TarWriter& t) { t.special("passwd", '1', "/etc/passwd"); }), UpdateFailure::unpack},
        {"device", crafted([](TarWriter& t) { t.special("null", '3'); }), UpdateFailure::unpack},
        {"fifo", crafted([](TarWriter& t) { t.special("pipe", '6'); }), UpdateFailure::unpack},
        {"setuid", crafted([](TarWriter& t) {
             // 04755 is the ordinary 0755 plus the set-user-ID bit 04000.
             t.folder("bin");
             t.file("bin/dovrel", "x", 04755);
         }),
         UpdateFailure::unpack},
        {"world-writable", crafted([](TarWriter& t) { t.file("x", "x", 0666); }), UpdateFailure::unpack},
        {"duplicate", crafted([](TarWriter& t) {
             t.file("x", "a");
             t.file("x", "b");
         }),
         UpdateFailure::unpack},
        {"truncated",
         [&] {
             // The 2000 bytes fill four 512-byte blocks after a 512-byte header. Cutting at 1024
             // keeps the header and the first 512 bytes, so the entry promises more than is there.
             TarWriter t;
             t.file("x", QByteArray(2000, 'a'));
             return signedArchive(t.withoutEnd().left(1024));
         },
         UpdateFailure::unpack},
        {"no end marker",
         [&] {
             // The entry itself is whole; what is absent are the zero blocks that close a tar
             // archive.
             TarWriter t;
             t.file("x", "a");
             return signedArchive(t.withoutEnd());
         },
         UpdateFailure::unpack},
        {"no manifest", release7([](TarWriter& t) {
             t.folder("bin");
             t.file("bin/dovrel", "x", 0755);
         }),
         UpdateFailure::missing},
        {"stray file", release7([](TarWriter& t) {
             const auto sha = [](const QByteArray& bytes) {
                 return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
             };
             // JSON has no octal numbers: 493 is 0755 and 420 is 0644. The hashes must be of the
             // very bytes written to the archive, including the build.json text from release7, or
             // the case would fail for another reason than the stray file.
             const std::string manifest =
                 R"({"entries":[{"path":"bin","type":"dir","mode":493},{"path":"bin/dovrel","type":"file","mode":493,"sha256":")"
                 + sha("x") + R"("},{"path":"build.json","type":"file","mode":420,"sha256":")"
                 + sha(R"({"appId":"com.dovrel.app","version":"1.5","build":7})") + R"("}]})";
             t.folder("bin");
             t.file("bin/dovrel", "x", 0755);
             t.file("manifest.json", QByteArray::fromStdString(manifest));
             t.file("stray", "x");
         }),
         UpdateFailure::notOurs},
    };
    for (const auto& c : cases) {
        const auto before = testing::listing(m_apps) + testing::listing(m_install);
        const auto [archive, notice] = c.make();
        const auto result = prepare(archive, notice);
        ASSERT_TRUE(std::holds_alternative<UpdateFailure>(result)) << c.what;
        // Names are compared instead of enum values, so a mismatch prints readable text.
        EXPECT_EQ(update::failureName(std::get<UpdateFailure>(result)), update::failureName(c.expected)) << c.what;
        // A file that climbs one level out of an unpack folder in m_apps lands in m_apps itself
        // and shows up in this listing.
        EXPECT_EQ(testing::listing(m_apps) + testing::listing(m_install), before) << c.what;
        EXPECT_FALSE(fs::exists("/tmp/evil")) << c.what;
        EXPECT_FALSE(fs::exists(m_base / "evil")) << c.what;
    }
}

TEST_F(ArchivePreparationTest, WrongApplicationOrBuildIsRefused)
{
    struct Case {
        std::int64_t build;
        std::int64_t noticeBuild;
        UpdateFailure expected;
    };
    // Builds 6 and 5 agree with their notices but are not newer than the running 6. In the last
    // case the notice's 7 would be acceptable, but the release was made as 8.
    for (const auto& c : {Case{6, 6, UpdateFailure::wrongBuild}, Case{5, 5, UpdateFailure::wrongBuild},
                          Case{8, 7, UpdateFailure::wrongBuild}}) {
        auto [archive, notice] = release(m_base / "new", c.build);
        notice.build = c.noticeBuild;
        const auto result = prepare(archive, notice);
        ASSERT_TRUE(std::holds_alternative<UpdateFailure>(result)) << c.build;
        EXPECT_EQ(std::get<UpdateFailure>(result), c.expected) << c.build;
    }
    // A tree whose build record names another application.
    auto [archive, notice] = release(m_base / "new", 7);
    // The tree is prepared whole and altered afterwards, so checkStagedTree meets the foreign
    // record without an archive check before it.
    const auto unpacked = std::get<std::string>(prepare(archive, notice));
    ::chmod((unpacked + "/build.json").c_str(), 0644);
    // Version and build still match the notice; the appId is the value that differs.
    testing::writeBytes(unpacked + "/build.json", R"({"appId":"com.other.app","version":"1.5","build":7})");
    EXPECT_EQ(checkStagedTree(unpacked, notice, 6, std::chrono::steady_clock::now() + std::chrono::minutes(1)),
              UpdateFailure::notOurs);
}

TEST_F(ArchivePreparationTest, CapsOnEntriesAndSizeHold)
{
    const auto [archive, notice] = release(m_base / "new", 7);
    // Each call sets one limit and leaves the other at its default. std::get throws if the release
    // is accepted, which fails the test.
    EXPECT_EQ(std::get<UpdateFailure>(prepare(archive, notice, {.maxEntries = 3})), UpdateFailure::unpack);
    EXPECT_EQ(std::get<UpdateFailure>(prepare(archive, notice, {.maxTotalBytes = 100})), UpdateFailure::download)
        << "an archive over the cap is not even read";
    EXPECT_EQ(testing::listing(m_apps), "dovrel ");
}

TEST_F(ArchivePreparationTest, ASwapWithoutAStagedTreeChangesNothing)
{
    EXPECT_FALSE(swapInstallFolder(m_apps + "/.dovrel.incoming-gone", m_install));
    EXPECT_EQ(readBuildRecord(m_install)->build, 6);
    // A swap that moved the old tree aside before looking for the new one would show here.
    EXPECT_EQ(testing::listing(m_apps), "dovrel ");
}

TEST_F(ArchivePreparationTest, LeftoversBesideTheInstallFolderAreRemoved)
{
    fs::create_directories(m_apps + "/.dovrel.incoming-X/bin");
    ::chmod((m_apps + "/.dovrel.incoming-X/bin").c_str(), 0500);
    fs::create_directories(m_apps + "/.dovrel.previous");
    // Its name does not carry the dotted prefix of the install folder, so it has to survive.
    fs::create_directories(m_apps + "/other");
    removeLeftovers(m_install, 6);
    EXPECT_EQ(testing::listing(m_apps), "dovrel other ");
}

TEST_F(ArchivePreparationTest, TheNewestCompleteStagedCopyOfANewerBuildStays)
{
    // The manifest lists no entries, yet NEWEST is expected to stay with it: its presence is what
    // marks a copy as complete here, not a match with the files.
    auto staged = [this](const std::string& name, std::int64_t build, bool manifest = true) {
        const std::string folder = m_apps + "/" + name;
        testing::makeInstallFolder(folder, build, m_base / "marker");
        if (manifest)
            testing::writeBytes(folder + "/manifest.json", R"({"entries":[]})");
    };
    staged(".dovrel.incoming-OLD", 6);         // not newer than the running build
    staged(".dovrel.incoming-NEWER", 7);       // newer, but another is newer still
    staged(".dovrel.incoming-NEWEST", 8);      // kept
    staged(".dovrel.incoming-TORN", 9, false); // no manifest: not complete
    staged(".dovrel.unpack-Y", 9);             // an unpack is never a staged copy
    removeLeftovers(m_install, 6);
    EXPECT_EQ(testing::listing(m_apps), ".dovrel.incoming-NEWEST dovrel ");

    // A build that cannot be read counts as the newest there is: nothing staged stays.
    removeLeftovers(m_install, std::numeric_limits<std::int64_t>::max());
    // No build exceeds the int64 maximum, so even build 8 goes, while the install folder itself
    // stays.
    EXPECT_EQ(testing::listing(m_apps), "dovrel ");
}

TEST(InstallFolderTest, OnlyAUserWritablePlaceCanBeReplaced)
{
    testing::TempDir base;
    fs::create_directories(base / "apps/dovrel");
    EXPECT_FALSE(canReplaceInstallFolder(base / "apps/dovrel")) << "a folder without a build record is not ours";
    testing::writeBytes(base / "apps/dovrel/build.json", R"({"appId":"com.dovrel.app","version":"1.4","build":6})");
    EXPECT_TRUE(canReplaceInstallFolder(base / "apps/dovrel"));
    EXPECT_FALSE(canReplaceInstallFolder(base / "apps/missing"));
    EXPECT_FALSE(canReplaceInstallFolder("/usr/lib/dovrel"));
    // Root is not held back by permission bits, so the check below would prove nothing there.
    if (::geteuid() != 0) {
        ::chmod((base / "apps").c_str(), 0500);
        // Replacing a folder changes entries in its parent, so write permission on apps decides,
        // although dovrel itself is unchanged.
        EXPECT_FALSE(canReplaceInstallFolder(base / "apps/dovrel"));
    }
}

} // namespace
} // namespace quellora::platform
