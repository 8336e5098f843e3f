/*
 * Checks the writer that puts a user's request file in a folder, from a single write up to a guard
 * that drives it on a timer. RequestFolder supplies the folder and a writer bound to it, and the
 * tests look at the result from outside: mode, link count, content and the names left behind. One
 * test builds a second writer over planted files, since the cleanup happens on construction. The
 * last one hands the writer to the guard and moves virtual time instead of sleeping.
 */
#include "platform/guards/RequestFileWriter.h"

#include "core/guards/ZezIzozaZoduvav.h"
#include "support/Calendars.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/VirtualTime.h"
#include "support/fakes/FakeLidGuardHelperStatus.h"
#include "support/fakes/FakeLidGuardInstaller.h"
#include "support/fakes/FakeLidGuardStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quellora::platform {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t ownerUid = 1000;

std::string contentOf(const std::string& path)
{
    // A file that cannot be opened gives an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string readFd(int fd)
{
    std::string text(256, '\0');
    // Reads from offset 0 whatever the descriptor's position, at most 256 bytes; a failed read
    // gives an empty string.
    const ssize_t n = ::pread(fd, text.data(), text.size(), 0);
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return text;
}

// A base folder with this user's request folder in it, as the install program leaves it.
struct RequestFolder {
    // The members are built before this body runs, so the writer is constructed while its folder
    // does not yet exist, and must accept that. The folder name 1000 is ownerUid.
    RequestFolder() { fs::create_directories(base / "requests/1000"); }

    std::vector<std::string> namesInFolder() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder()))
            names.push_back(entry.path().filename().string());
        return names;
    }
    fs::path folder() const { return base.path() / "requests/1000"; }

    testing::TempDir base;
    RequestFileWriter writer{ownerUid, base.path().string()};
};

TEST(RequestFileWriterTest, WritesTheRequestAsTheUsersPrivateFileAndReplacesItWhole)
{
    RequestFolder requests;
    EXPECT_EQ(requests.writer.path(), requests.base / "requests/1000/request.json");

    ASSERT_TRUE(requests.writer.write("first"));
    struct stat info {};
    ASSERT_EQ(::lstat(requests.writer.path().c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky,
    // so none of those three may be set either.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(info.st_nlink, 1u);
    EXPECT_EQ(contentOf(requests.writer.path()), "first");

    // A reader that opened the old request keeps reading it whole: the new
    // one replaces it by name, never by rewriting it in place.
    const int reader = ::open(requests.writer.path().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(requests.writer.write("second, longer"));
    EXPECT_EQ(readFd(reader), "first");
    ::close(reader);
    EXPECT_EQ(contentOf(requests.writer.path()), "second, longer");
    EXPECT_EQ(requests.namesInFolder(), std::vector<std::string>{"request.json"}) << "no temporary file left";

    requests.writer.remove();
    EXPECT_FALSE(fs::exists(requests.writer.path()));
    requests.writer.remove(); // a missing file is no error
}

TEST(RequestFileWriterTest, NeverMakesTheFolderNorFollowsALinkInItsPlace)
{
    RequestFolder requests;
    fs::remove(requests.folder());
    const auto missing = requests.writer.write("x");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.message().find(requests.folder().string()), std::string::npos) << missing.message();
    EXPECT_FALSE(fs::exists(requests.folder()));

    fs::create_directory(requests.base / "elsewhere");
    // The link leads to a real, empty folder, where a write that followed it would succeed and
    // leave a file behind.
    fs::create_directory_symlink(requests.base / "elsewhere", requests.folder());
    EXPECT_FALSE(requests.writer.write("x"));
    EXPECT_TRUE(fs::is_empty(requests.base / "elsewhere"));
}

// A crash mid-write leaves a temporary of the writer's own naming: the next
// start deletes such leftovers, and nothing else.
TEST(RequestFileWriterTest, AStartDeletesStaleTemporariesOfItsOwnNamingOnly)
{
    RequestFolder requests;
    const auto plant = [&](const std::string& name, std::chrono::seconds age) {
        const fs::path path = requests.folder() / name;
        std::ofstream(path) << "{";
        // The stream above is a temporary, closed at the end of its statement, so no late flush
        // moves this time forward again.
        fs::last_write_time(path, fs::file_time_type::clock::now() - age);
    };
    const std::chrono::seconds old{600};
    plant(".request.json.Ab3xY9", old);
    plant(".request.json.000000", old);
    plant(".request.json.Zz0Longer", old);                  // not six characters
    plant(".request.json.Ab3x-9", old);                     // not mkostemp's letters
    plant("request.json", old);                             // the request itself
    plant(".helper-status.new", old);                       // not ours
    plant(".request.json.Fr3sh1", std::chrono::seconds(1)); // a write in progress
    fs::create_directory(requests.folder() / ".request.json.Dir123");
    // Its name fits and it is old enough, so being a folder is what must spare it.
    fs::last_write_time(requests.folder() / ".request.json.Dir123", fs::file_time_type::clock::now() - old);

    // The fixture's own writer was built before these files were planted, so this second one plays
    // the next start.
    RequestFileWriter restarted{ownerUid, requests.base.path().string()};

    auto names = requests.namesInFolder();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".helper-status.new", ".request.json.Ab3x-9", ".request.json.Dir123",
                                               ".request.json.Fr3sh1", ".request.json.Zz0Longer", "request.json"}));
}

// The guard with the real file on virtual time: one request at once, a fresh
// one every 2 s, a missed rewrite retried, and the file gone at the end.
TEST(RequestFileWriterTest, TheGuardKeepsTheFileFreshEveryTwoSecondsAndDeletesItAtTheEnd)
{
    RequestFolder requests;
    // This moment is 1781524800 in Unix seconds, the first heartbeat expected below.
    testing::VirtualTime time{testing::utc("2026-06-15T12:00:00Z")};
    testing::FakeLidGuardStore store;
    store.prefs.lidGuardEnabled = true;
    testing::FakeLidGuardHelperStatus helper;
    testing::FakeLidGuardInstaller installer;
    // One object serves as clock and timers, so advancing it moves the time written to the file
    // and also fires the timers that fall due.
    ZezIzozaZoduvav guard(ZezIzozaZoduvav::Services{.clock = time,
                                                    .timers = time,
                                                    .store = store,
                                                    .requestFile = requests.writer,
                                                    .helper = helper,
                                                    .installer = installer,
                                                    .formatMoment = [](TimePoint) { return std::string(); },
                                                    .processId = 4242,
                                                    .userId = ownerUid},
                          ZezIzozaZoduvav::Engine{.isRingActive = [] { return true; },
                                                  .nextFireDate = [](TimePoint) { return std::nullopt; }});
    const auto heartbeat = [&] {
        // Parsing throws when the file is missing or cut short, which fails the test.
        return nlohmann::json::parse(contentOf(requests.writer.path())).at("heartbeat").get<double>();
    };

    guard.startProtection();
    EXPECT_DOUBLE_EQ(heartbeat(), 1781524800.0);
    time.advance(Millis(1999));
    EXPECT_DOUBLE_EQ(heartbeat(), 1781524800.0);
    time.advance(Millis(1));
    EXPECT_DOUBLE_EQ(heartbeat(), 1781524802.0);
    struct stat info {};
    ASSERT_EQ(::lstat(requests.writer.path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    testing::LogCapture log;
    // The writer does not create the folder, so the beats at 4 s and 6 s after the start fail
    // while it is away. The two misses are to give a single log line and leave protection on.
    fs::rename(requests.folder(), requests.base / "away");
    time.advance(Millis(4000));
    EXPECT_TRUE(guard.isProtecting());
    EXPECT_EQ(log.count("Dovrel: rewriting the lid-guard protection request"), 1u);
    fs::rename(requests.base / "away", requests.folder());
    // The folder comes back with the request stamped 1781524802 still in it, so a value 8 s after
    // the start shows a new write.
    time.advance(Millis(2000));
    EXPECT_DOUBLE_EQ(heartbeat(), 1781524808.0) << "the next beat writes again";

    guard.stopAlarmProtection();
    EXPECT_FALSE(fs::exists(requests.writer.path()));
    EXPECT_TRUE(fs::is_empty(requests.folder()));
}

} // namespace
} // namespace quellora::platform
