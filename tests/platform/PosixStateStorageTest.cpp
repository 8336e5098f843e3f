/*
 * Runs the state file storage against real folders, links, FIFOs and processes, alone and
 * underneath an AppState. The tests cover where the file lives, how a save replaces it, what
 * counts as unreadable, and how an unreadable file is moved aside so that the defaults can be
 * saved. Nearly every test works in its own TempDir, with its state in a "Dovrel" folder. Where
 * the store takes part, virtual time fixes the stamp in the kept file's name and LogCapture counts
 * the reported failures.
 */
#include "core/store/AppState.h"
#include "platform/store/PosixStateStorage.h"
#include "support/Calendars.h"
#include "support/Fixtures.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quellora;
using namespace quellora::testing;
using quellora::platform::PosixStateStorage;
namespace fs = std::filesystem;

namespace {

// The stream is a temporary, so the file is flushed and closed when the statement ends and later
// steps see its full content.
void writeFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // A null value removes the variable for the scope. The name is kept as a pointer, so it has to
    // outlive the object; string literals do.
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // A variable that did not exist before is removed again, not left behind as an empty one.
    ~ScopedEnv() { m_old ? ::setenv(m_name, m_old->c_str(), 1) : ::unsetenv(m_name); }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

} // namespace

TEST(PosixStateStorage, DataFolderFollowsXdg)
{
    // HOME stays set for the whole test, while the inner blocks change XDG_DATA_HOME one after the
    // other.
    ScopedEnv home("HOME", "/home/someone");
    {
        ScopedEnv data("XDG_DATA_HOME", "/xdg/data");
        EXPECT_EQ(platform::defaultDataDirectory(), "/xdg/data/Dovrel");
    }
    {
        ScopedEnv data("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(platform::defaultDataDirectory(), "/home/someone/.local/share/Dovrel");
    }
    {
        ScopedEnv data("XDG_DATA_HOME", "relative/path"); // not absolute: ignored
        EXPECT_EQ(platform::defaultDataDirectory(), "/home/someone/.local/share/Dovrel");
    }
}

TEST(PosixStateStorage, WritesCreateTheFoldersAndReplaceTheFile)
{
    TempDir temp;
    PosixStateStorage storage(temp / "a/b/Dovrel");
    // A folder that does not exist yet counts as a missing file, not as a failed read. This is
    // what a first start sees.
    EXPECT_EQ(storage.readStateFile().outcome, StateFileContents::Outcome::missing);
    ASSERT_TRUE(storage.writeStateFile("first").ok());
    ASSERT_TRUE(storage.writeStateFile("second, longer").ok());
    const auto contents = storage.readStateFile();
    EXPECT_EQ(contents.outcome, StateFileContents::Outcome::read);
    EXPECT_EQ(contents.bytes, "second, longer");
    // The state file has to be the sole entry after two saves, so a temporary file that was not
    // renamed or removed would show here.
    for (const auto& entry : fs::directory_iterator(temp / "a/b/Dovrel"))
        EXPECT_EQ(entry.path().filename(), "state.json") << "left behind";
    struct stat info {};
    ASSERT_EQ(::stat((temp / "a/b/Dovrel/state.json").c_str(), &info), 0);
    // The state is private to its user: mode 0600 even though the test asks for no mode.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A folder in the file's place is "failed", not "missing": something is there, and the error has
// to name it.
TEST(PosixStateStorage, SomethingThatIsNoFileCannotBeRead)
{
    TempDir temp;
    fs::create_directories(temp / "Dovrel/state.json");
    PosixStateStorage storage(temp / "Dovrel");
    const auto contents = storage.readStateFile();
    EXPECT_EQ(contents.outcome, StateFileContents::Outcome::failed);
    EXPECT_NE(contents.error.find("state.json"), std::string::npos);
}

namespace {

// Runs `operation`; should it block on the FIFO at `fifo`, the FIFO's other
// end is opened (and closed again) until it goes on, so that the test fails
// instead of hanging.
template <class Operation>
auto unblockedOnFifo(const fs::path& fifo, Operation operation)
{
    // The operation needs a thread of its own so that this one can watch it. Giving up early would
    // not help, as the destructor of a future from std::async waits for the thread as well.
    auto result = std::async(std::launch::async, operation);
    if (result.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
        ADD_FAILURE() << "blocked on " << fifo;
        while (result.wait_for(std::chrono::milliseconds(100)) == std::future_status::timeout) {
            // On Linux, opening a FIFO for reading and writing does not block and serves as both
            // ends, so it releases a blocked reader as well as a blocked writer. Closing it after
            // 100 ms lets a reader see the end of the file. The loop repeats this in case the
            // operation blocks again.
            const int end = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (end >= 0)
                ::close(end);
        }
    }
    // get() also rethrows whatever the operation threw, so an exception fails the test as usual.
    return result.get();
}

// Something other than a regular file, made at a path.
struct SpecialFile {
    // The name labels the case in failure messages, and make receives the full path at which the
    // object is to appear.
    const char* name;
    std::function<void(const fs::path&)> make;
};

void makeFifo(const fs::path& at)
{
    // The assertion returns from this helper alone. The test goes on, but is marked as failed.
    ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
}

// A data folder in `temp` with `special` at `name` in it.
fs::path dataFolderWith(const TempDir& temp, const SpecialFile& special, const char* name)
{
    const auto folder = temp.path() / "Dovrel";
    fs::create_directories(folder);
    special.make(folder / name);
    return folder;
}

} // namespace

// The storage has to look at the type before it opens or reads: opening a FIFO for reading waits
// for a writer, and /dev/zero never ends. Links are included because the type that counts is that
// of their target.
TEST(PosixStateStorage, AStateFileThatIsNoRegularFileIsNeitherOpenedNorWaitedFor)
{
    const SpecialFile cases[] = {
        {"a FIFO", makeFifo},
        {"a link to a FIFO",
         [](const fs::path& at) {
             // The FIFO gets a name of its own, and the link to it takes the place of the state
             // file.
             makeFifo(at.string() + ".fifo");
             fs::create_symlink(at.string() + ".fifo", at);
         }},
        {"a link to a device", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir temp;
        const auto folder = dataFolderWith(temp, c, "state.json");
        PosixStateStorage storage(folder.string());
        const auto contents = unblockedOnFifo(folder / "state.json", [&] { return storage.readStateFile(); });
        EXPECT_EQ(contents.outcome, StateFileContents::Outcome::failed);
        EXPECT_NE(contents.error.find("not a regular file"), std::string::npos) << contents.error;
        // Kept aside like an unreadable document, so that the defaults can be saved.
        ASSERT_TRUE(storage.keepStateFileAside(utc("2025-06-02T10:00:00Z")).ok());
        // Keeping the object aside has freed the path, so the save and the read after it work on a
        // regular file.
        ASSERT_TRUE(storage.writeStateFile("{}").ok());
        EXPECT_EQ(storage.readStateFile().bytes, "{}");
    }
}

// Puts an obstacle at the fixed name "state.json.tmp" and saves twice. Both saves have to succeed,
// so the storage can neither depend on that name being free nor wait on a FIFO there.
TEST(PosixStateStorage, NothingLeftWhereEarlierSavesPutTheirTemporaryBlocksOrJamsASave)
{
    const SpecialFile cases[] = {
        {"a FIFO", makeFifo},
        {"a dangling link", [](const fs::path& at) { fs::create_symlink("nowhere/at/all", at); }},
        {"a folder", [](const fs::path& at) { fs::create_directories(at / "inside"); }},
        {"a file nobody may write",
         [](const fs::path& at) {
             writeFile(at, "old");
             fs::permissions(at, fs::perms::none);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir temp;
        const auto folder = dataFolderWith(temp, c, "state.json.tmp");
        PosixStateStorage storage(folder.string());
        // The second round shows that the first save left nothing that stops the next one.
        for (const char* bytes : {"first", "second"}) {
            const auto status =
                unblockedOnFifo(folder / "state.json.tmp", [&] { return storage.writeStateFile(bytes); });
            EXPECT_TRUE(status.ok()) << status.message();
            EXPECT_EQ(readFile(folder / "state.json"), bytes);
        }
    }
}

// Age and type decide what is cleared. The file dated one hour back goes, the one written a moment
// ago stays because its writer may still be at work, and the FIFO stays because of its type.
TEST(PosixStateStorage, TheFirstSaveClearsTemporariesThatDeadWritersLeft)
{
    TempDir temp;
    const auto folder = temp.path() / "Dovrel";
    writeFile(folder / "state.json.tmp-Ab3xYz", "a writer died here");
    writeFile(folder / "state.json.tmp-new123", "a writer saving just now");
    ::mkfifo((folder / "state.json.tmp-fifo12").c_str(), 0600);
    // The date is set after the file is written, since writing would renew it.
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(folder / "state.json.tmp-Ab3xYz", longAgo);
    PosixStateStorage storage(folder.string());
    ASSERT_TRUE(storage.writeStateFile("{}").ok());
    EXPECT_FALSE(fs::exists(folder / "state.json.tmp-Ab3xYz"));
    EXPECT_TRUE(fs::exists(folder / "state.json.tmp-new123"));
    EXPECT_TRUE(fs::exists(folder / "state.json.tmp-fifo12")) << "only regular files are ours";
}

// Goes through a whole start of the store: the load fails on the size, the file is renamed, and
// the defaults are saved in its place. The size is 1073741824 bytes against a cap of 4194304. The
// file begins with a valid document, so its first bytes give no reason to refuse it.
TEST(PosixStateStorage, AStateFileLargerThanAnyStateIsKeptAsideUnread)
{
    TempDir temp;
    const auto folder = temp.path() / "Dovrel";
    writeFile(folder / "state.json", readFixture("state/golden/full.json"));
    // Sparse: a gibibyte on the file's size, nothing on the disk.
    fs::resize_file(folder / "state.json", std::uintmax_t{1} << 30);
    PosixStateStorage storage(folder.string());
    LogCapture logs;
    VirtualTime time(utc("2025-06-02T10:00:00Z"));

    // The constructor loads the state, so everything checked below has already happened when it
    // returns. The cleanup passed in does nothing, as sounds play no part here.
    AppState store(
        time, [] { return berlin(); }, storage, [](const std::set<std::string>&, const std::string&) {});

    EXPECT_TRUE(store.alarms().empty()) << "the defaults are used";
    const auto kept = folder / "state.json.unreadable-20250602T100000Z";
    ASSERT_TRUE(fs::exists(kept));
    EXPECT_EQ(fs::file_size(kept), std::uintmax_t{1} << 30) << "kept whole";
    EXPECT_EQ(readFile(folder / "state.json"), readFixture("state/golden/defaults.json"));
    ASSERT_EQ(logs.count("Dovrel: failed to load state \u2014 "), 1u);
    const auto line = std::find_if(logs.lines.begin(), logs.lines.end(),
                                   [](const std::string& l) { return l.starts_with("Dovrel: failed to load state"); });
    EXPECT_NE(line->find("is larger than the 4194304 bytes a state file can reach"), std::string::npos) << *line;

    // One byte past the cap is refused; the cap itself is still read.
    for (const auto size : {PosixStateStorage::maxStateFileBytes + 1, PosixStateStorage::maxStateFileBytes}) {
        // 4194305 spaces are refused and 4194304 are read. Spaces are no valid state, but the
        // storage hands over bytes without judging them, so the outcome depends on the size alone.
        writeFile(folder / "state.json", std::string(size, ' '));
        EXPECT_EQ(storage.readStateFile().outcome, size > PosixStateStorage::maxStateFileBytes
                                                       ? StateFileContents::Outcome::failed
                                                       : StateFileContents::Outcome::read)
            << size;
    }
}

// Uses the same time twice, so both files ask for the same name. The second gets "-2" appended,
// and the bytes of both survive.
TEST(PosixStateStorage, KeepingAsideNeverReplacesAnEarlierKeptFile)
{
    TempDir temp;
    PosixStateStorage storage(temp / "Dovrel");
    const auto now = utc("2025-03-09T06:00:00Z");
    writeFile(temp / "Dovrel/state.json", "first broken");
    auto first = storage.keepStateFileAside(now);
    ASSERT_TRUE(first.ok()) << first.message();
    EXPECT_EQ(*first, "state.json.unreadable-20250309T060000Z");
    writeFile(temp / "Dovrel/state.json", "second broken");
    auto second = storage.keepStateFileAside(now);
    ASSERT_TRUE(second.ok()) << second.message();
    EXPECT_EQ(*second, "state.json.unreadable-20250309T060000Z-2");
    EXPECT_EQ(readFile(temp / ("Dovrel/" + *first)), "first broken");
    EXPECT_EQ(readFile(temp / ("Dovrel/" + *second)), "second broken");
    // Keeping aside moves the file rather than copying it, which leaves the path free for a new
    // state.
    EXPECT_FALSE(fs::exists(temp / "Dovrel/state.json"));
}

// A regular file stands where the parent folder belongs, so no folder can be made below it. This
// fails for root too, unlike a test that relies on permissions.
TEST(PosixStateStorage, FolderThatCannotBeMadeFailsEveryWrite)
{
    TempDir temp;
    writeFile(temp / "blocker", "a file where a folder should be");
    PosixStateStorage storage(temp / "blocker/Dovrel");
    const auto status = storage.writeStateFile("{}");
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find("could not create the folder"), std::string::npos) << status.message();
}

namespace {

// Starts a store on a folder it may read but not write, whose state file
// holds `old`; returns what went wrong, or nothing. `old` is read beforehand:
// the unprivileged user this may run as need not reach the fixtures (a
// checkout under /root).
std::string runStoreOnReadOnlyFolder(const fs::path& folder, const std::string& old)
{
    // Problems come back as text instead of failing an expectation, because this may run in a
    // forked child whose test results the parent does not see.
    PosixStateStorage storage(folder.string());
    LogCapture logs;
    VirtualTime time(utc("2025-06-02T10:00:00Z"));
    AppState store(time, [] { return berlin(); }, storage);
    // The start leaves the file alone, since it holds the defaults already:
    // the two changes are the two writes.
    store.addAlarm(Alarm());
    store.recordSuccessfulWake(0);
    // The count is exact: a third failure would mean that the start had tried to write, and fewer
    // would mean that a failed save went unreported.
    if (logs.count("Dovrel: failed to persist state \u2014 ") != 2)
        return "expected one persist failure per write, got " + std::to_string(logs.lines.size()) + " lines";
    // The alarm and the wake stay in memory although neither reached the disk.
    if (store.alarms().size() != 1 || store.wakeHistory().size() != 1)
        return "the store lost its changes";
    if (readFile(folder / "state.json") != old)
        return "the old file changed";
    return {};
}

} // namespace

// The old state is saved while the folder is still writable, and then the permissions are
// tightened. The store runs in this process for an ordinary user, and in a child with another id
// for root.
TEST(PosixStateStorage, ReadOnlyFolderKeepsTheOldFileAndTheStoreGoesOn)
{
    TempDir temp;
    const auto folder = temp.path() / "Dovrel";
    const std::string old = readFixture("state/golden/defaults.json");
    ASSERT_FALSE(old.empty());
    ASSERT_TRUE(PosixStateStorage(folder.string()).writeStateFile(old).ok());
    fs::permissions(folder / "state.json", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The folder above has to be open to everyone, or the unprivileged child could not reach the
    // state file at all.
    fs::permissions(temp.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
            | fs::perms::others_read | fs::perms::others_exec);
    if (::geteuid() != 0) {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(runStoreOnReadOnlyFolder(folder, old), "");
        return;
    }
    // Permissions do not bind root: the store runs as an unprivileged user in
    // a child process, on a folder that root owns.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
            | fs::perms::others_read | fs::perms::others_exec);
    // Carries the child's description of the problem to the parent, which an exit status alone
    // could not do.
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe[0]);
        std::string problem;
        // The group is changed while the process is still root. If either step fails, the store
        // must not run, since root could write to the folder and the result would mean nothing.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            problem = "could not drop privileges";
        else
            problem = runStoreOnReadOnlyFolder(folder, old);
        // The child leaves through _exit, so it does not run the destructors and exit handlers it
        // copied from the test, nor go on with further tests. Status 0 means no problem, 1 a
        // problem that was sent, and 3 a problem that could not be sent.
        if (!problem.empty() && ::write(pipe[1], problem.data(), problem.size()) < 0)
            ::_exit(3);
        ::_exit(problem.empty() ? 0 : 1);
    }
    ::close(pipe[1]);
    char buffer[512];
    // Waits until the child writes or exits. With no problem to report the read returns 0, because
    // the parent has already closed its own write end. The text is short enough for a single read.
    const auto length = ::read(pipe[0], buffer, sizeof buffer);
    ::close(pipe[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << std::string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

// Starts three stores on one folder. The first finds an unreadable state, the second a readable
// one beside the kept file, and the third a readable one alone. The sounds may be deleted in the
// third start and not before.
TEST(PosixStateStorage, UnreadableStateKeepsItsBytesAndTheImportedSounds)
{
    TempDir temp;
    const auto folder = temp.path() / "Dovrel";
    const auto bytes = readFixture("state/bad/settings-without-onboarding.json");
    writeFile(folder / "state.json", bytes);
    writeFile(folder / "Sounds/8C1F2E3D-birds.m4a", "sound");
    writeFile(folder / "Sounds/other.m4a", "sound");
    PosixStateStorage storage(folder.string());
    LogCapture logs;
    VirtualTime time(utc("2025-06-02T10:00:00Z"));
    // A cleanup that really deletes what no alarm names.
    auto cleanup = [](const std::set<std::string>& keep, const std::string& sounds) {
        // With an empty set of names this deletes every sound, which is what a start with default
        // settings would ask for if the cleanup were not held back.
        for (const auto& entry : fs::directory_iterator(sounds))
            if (!keep.count(entry.path().filename().string()))
                fs::remove(entry.path());
    };
    AppState store(time, [] { return berlin(); }, storage, cleanup);
    // The settings come from the defaults and not from the parts of the broken document that could
    // be read.
    EXPECT_FALSE(store.settings().hasCompletedOnboarding);
    EXPECT_EQ(readFile(folder / "state.json"), readFixture("state/golden/defaults.json"));
    EXPECT_EQ(readFile(folder / "state.json.unreadable-20250602T100000Z"), bytes);
    EXPECT_TRUE(fs::exists(folder / "Sounds/8C1F2E3D-birds.m4a"));
    EXPECT_TRUE(fs::exists(folder / "Sounds/other.m4a"));
    EXPECT_EQ(logs.count("Dovrel: failed to load state \u2014 "), 1u);

    // The kept file may be restored: its sounds stay while it lies there.
    store.addAlarm(Alarm());
    // This start reads a valid state whose alarm does not name the sound, so the kept file is what
    // holds the cleanup back.
    AppState again(time, [] { return berlin(); }, storage, cleanup);
    EXPECT_TRUE(fs::exists(folder / "Sounds/8C1F2E3D-birds.m4a"));
    EXPECT_EQ(readFile(folder / "state.json.unreadable-20250602T100000Z"), bytes);
    // Once it is gone, a start cleans up.
    fs::remove(folder / "state.json.unreadable-20250602T100000Z");
    // The state is the same as for the second start. The kept file's absence is the one
    // difference, and now both sounds go.
    AppState later(time, [] { return berlin(); }, storage, cleanup);
    EXPECT_FALSE(fs::exists(folder / "Sounds/8C1F2E3D-birds.m4a"));
    EXPECT_FALSE(fs::exists(folder / "Sounds/other.m4a"));
}
