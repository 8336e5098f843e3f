#include "LidGuardTestSupport.h"

#include "parts/RequestCheck.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <stop_token>
#include <thread>

namespace quellora::lidguard::testing {
namespace {

namespace fs = std::filesystem;

// The test copy of the helper, run as root (as systemd runs the real one)
// against its own compiled-in folders and the private system bus's logind and
// UPower mocks. All these tests share that folder and those mocks, so ctest
// runs them one at a time.
// The application's heartbeat: `renew` every second until it goes, so a
// request stays fresh however long a test waits.
class ApplicationHeartbeat {
public:
    explicit ApplicationHeartbeat(std::function<void()> renew)
        : m_thread([this, renew = std::move(renew)](std::stop_token stop) {
            std::unique_lock lock(m_mutex);
            while (!stop.stop_requested()) {
                renew();
                m_wake.wait_for(lock, stop, std::chrono::seconds(1), [] { return false; });
            }
        })
    {
    }

private:
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::jthread m_thread;
};

struct HelperRunTest : ::testing::Test {
    TestRoot root;
    MockSystemBus bus;

    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "the helper runs as root; so must its tests";
        if (!bus.unusable().empty())
            GTEST_SKIP() << bus.unusable();
        root.reset();
        bus.clearCalls();
    }

    void TearDown() override
    {
        if (IsSkipped())
            return;
        bus.setBattery(false, 0.0);
        std::error_code ignored;
        fs::remove_all(root.root, ignored);
    }

    void writeRequest(pid_t pid, double heartbeat) const
    {
        writeOwnedFile(root.request, requestJson(pid, testUid, heartbeat), testUid);
    }

    // A fresh request put in place in one step, as the application does, so a
    // running helper never reads a half-written one.
    void renewRequest(pid_t pid) const
    {
        const fs::path next = root.userFolder / "request.json.next";
        writeOwnedFile(next, requestJson(pid, testUid, wallClockNow()), testUid);
        fs::rename(next, root.request);
    }

    // Once the helper has ended: no lock left, no marker, and the status it
    // reports.
    void expectReleased(const std::string& state, const std::string& reason) const
    {
        EXPECT_TRUE(waitFor([&] { return !bus.holdsLidLock(); })) << "the lock outlived the helper";
        EXPECT_FALSE(fs::exists(root.marker));
        EXPECT_EQ(root.statusValue("state"), state);
        EXPECT_EQ(root.statusValue("reason"), reason);
    }
};

TEST_F(HelperRunTest, HoldsTheLidLockWhileTheRequestIsFreshAndReleasesItWhenDeleted)
{
    ProcessOfUser app(testUid);
    writeRequest(app.pid(), wallClockNow());
    std::ofstream(root.oldStatus) << "state=stopped\n";
    ChildRun helper(LIDGUARD_TEST_HELPER, helperArguments());

    ASSERT_TRUE(waitFor([&] { return root.statusValue("state") == "holding"; }));
    EXPECT_TRUE(bus.holdsLidLock());
    EXPECT_EQ(bus.inhibitCalls(), 1);
    EXPECT_TRUE(fs::exists(root.marker));
    EXPECT_EQ(root.statusValue("reason"), "request");
    EXPECT_EQ(root.statusValue("pid"), std::to_string(helper.pid()));
    std::string bootId;
    std::getline(std::ifstream("/proc/sys/kernel/random/boot_id"), bootId);
    EXPECT_EQ(root.statusValue("boot"), bootId);
    // Root's file, inside the user's own folder: nobody else can read it.
    EXPECT_EQ((fs::status(root.status).permissions() & fs::perms::all), fs::perms(0644));
    EXPECT_FALSE(fs::exists(root.oldStatus)) << "the status where every user could read it was left";
    EXPECT_TRUE(helper.running());

    fs::remove(root.request);
    EXPECT_EQ(helper.wait(), 0);
    expectReleased("stopped", "no-request");
    EXPECT_EQ(bus.inhibitCalls(), 1) << "one lock for the whole stretch";
}

// A user may do anything with the names in their own folder between runs:
// move the status away, into a folder of theirs or out of it, or put a link
// where it was. Every run leaves them the one file of root's, never another,
// and follows no link.
TEST_F(HelperRunTest, LeavesTheUserOneStatusFileWhateverTheyDoWithItBetweenRuns)
{
    const fs::path victim = root.root / "victim";
    std::ofstream(victim) << "keep";
    const fs::path subfolder = root.userFolder / "mine";
    fs::create_directory(subfolder);
    const std::vector<std::function<void()>> betweenRuns{
        [&] { fs::rename(root.status, root.userFolder / "moved"); },
        [&] { fs::rename(root.status, subfolder / "moved"); },
        [&] { fs::rename(root.status, root.root / "moved-out"); },
        [&] {
            fs::rename(root.status, root.userFolder / "moved-again");
            fs::create_symlink(victim, root.status);
            fs::create_symlink(victim, root.userFolder / ".helper-status.new");
        },
        [&] { fs::remove(root.status); },
    };
    std::set<std::pair<dev_t, ino_t>> files;
    const auto statusFile = [&](const fs::path& name) {
        struct stat info {};
        EXPECT_EQ(::lstat(name.c_str(), &info), 0) << name;
        EXPECT_TRUE(S_ISREG(info.st_mode)) << name;
        return std::pair{info.st_dev, info.st_ino};
    };
    const auto run = [&] {
        ChildRun helper(LIDGUARD_TEST_HELPER, helperArguments());
        EXPECT_EQ(helper.wait(), 0);
        EXPECT_EQ(root.statusValue("reason"), "no-request");
        files.insert(statusFile(root.status));
    };
    run();
    for (const auto& change : betweenRuns) {
        change();
        run();
    }
    for (const fs::path& name :
         {root.userFolder / "moved", subfolder / "moved", root.root / "moved-out", root.userFolder / "moved-again"})
        files.insert(statusFile(name));
    EXPECT_EQ(files.size(), 1u) << "a new file of root's for every run";
    std::string kept;
    std::getline(std::ifstream(victim), kept);
    EXPECT_EQ(kept, "keep") << "a link was followed";
    EXPECT_EQ(fs::status(root.base / "status").permissions() & fs::perms::all, fs::perms(0700));
}

// The service's capability bounding set as setpriv takes it, such as
// "-all,+dac_override,+sys_boot"; nothing when the unit names none.
std::optional<std::string> serviceCapabilities()
{
    std::ifstream unit(LIDGUARD_TEST_SERVICE_UNIT);
    const std::string key = "CapabilityBoundingSet=";
    for (std::string line; std::getline(unit, line);) {
        if (line.rfind(key, 0) != 0)
            continue;
        std::istringstream names(line.substr(key.size()));
        std::string list = "-all";
        for (std::string name; names >> name;) {
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            list += ",+" + (name.rfind("cap_", 0) == 0 ? name.substr(4) : name);
        }
        return list;
    }
    return std::nullopt;
}

// systemd grants the service only a few of root's capabilities: the helper
// must still read and delete the request in the user's folder, see the
// requesting process, take the lock and report, with those alone.
TEST_F(HelperRunTest, ServesARequestWithOnlyTheServicesCapabilities)
{
    const std::optional<std::string> capabilities = serviceCapabilities();
    ASSERT_TRUE(capabilities) << "no CapabilityBoundingSet= in " << LIDGUARD_TEST_SERVICE_UNIT;
    const std::string setpriv = "/usr/bin/setpriv";
    if (::access(setpriv.c_str(), X_OK) != 0)
        GTEST_SKIP() << "setpriv (util-linux) is missing";
    ProcessOfUser app(testUid);
    writeRequest(app.pid(), wallClockNow());
    std::vector<std::string> arguments{setpriv, "--no-new-privs", "--bounding-set", *capabilities, "--"};
    for (const std::string& argument : helperArguments())
        arguments.push_back(argument);
    ChildRun helper(setpriv, arguments);

    ASSERT_TRUE(waitFor([&] { return root.statusValue("state") == "holding"; }))
        << "status: " << root.statusValue("state") << " " << root.statusValue("reason");
    EXPECT_TRUE(bus.holdsLidLock());
    app.end();
    EXPECT_EQ(helper.wait(), 0) << helper.errorOutput();
    EXPECT_FALSE(fs::exists(root.request)) << "the request in the user's folder was left behind";
    expectReleased("stopped", "no-request");
}

TEST_F(HelperRunTest, LetsGoWhenTheRequestGoesStaleOrItsProcessEnds)
{
    {
        // The application stopped rewriting its request: the last one ages
        // past eight seconds.
        ProcessOfUser app(testUid);
        writeRequest(app.pid(), wallClockNow());
        ChildRun helper(LIDGUARD_TEST_HELPER, helperArguments());
        ASSERT_TRUE(waitFor([&] { return bus.holdsLidLock(); }));
        writeRequest(app.pid(), wallClockNow() - 8.5);
        EXPECT_EQ(helper.wait(), 0);
        expectReleased("stopped", "no-request");
        EXPECT_FALSE(fs::exists(root.request)) << "the helper deletes the request it ends on";
    }
    {
        ProcessOfUser app(testUid);
        writeRequest(app.pid(), wallClockNow());
        ChildRun helper(LIDGUARD_TEST_HELPER, helperArguments());
        ASSERT_TRUE(waitFor([&] { return bus.holdsLidLock(); }));
        app.end(); // the application crashed: its request stays, fresh
        EXPECT_EQ(helper.wait(), 0);
        expectReleased("stopped", "no-request");
    }
}

TEST_F(HelperRunTest, TheLockEndsWithTheHelperHoweverItEnds)
{
    ProcessOfUser app(testUid);
    writeRequest(app.pid(), wallClockNow());
    {
        ChildRun helper(LIDGUARD_TEST_HELPER, helperArguments());
        ASSERT_TRUE(waitFor([&] { return root.statusValue("state") == "holding"; }));
        EXPECT_TRUE(bus.holdsLidLock());
        helper.signal(SIGKILL);
        EXPECT_EQ(helper.wait(), -2);
        EXPECT_TRUE(waitFor([&] { return !bus.holdsLidLock(); })) << "a crash must not leave sleep off";
    }
    // The crashed helper left its marker and a "holding" status naming a
    // process that is gone; the next run, without a request, clears both.
    EXPECT_TRUE(fs::exists(root.marker));
    fs::remove(root.request);
    {
        ChildRun helper(LIDGUARD_TEST_HELPER, helperArguments());
        EXPECT_EQ(helper.wait(), 0);
        expectReleased("stopped", "no-request");
    }
    // Stopped by systemd: it lets go and reports why.
    writeRequest(app.pid(), wallClockNow());
    {
        ChildRun helper(LIDGUARD_TEST_HELPER, helperArguments());
        ASSERT_TRUE(waitFor([&] { return bus.holdsLidLock(); }));
        helper.signal(SIGTERM);
        EXPECT_EQ(helper.wait(), 0);
        expectReleased("stopped", "terminated");
    }
}

// A low battery or heat lets sleep back in at once, but the helper keeps
// running and checking: ending would only have the path unit start it again
// at every rewrite of the request until systemd's start limit gave up on it.
TEST_F(HelperRunTest, LowBatteryOrHeatLetsSleepBackInUntilItPasses)
{
    ProcessOfUser app(testUid);
    const auto setHeat = [&](int milliDegrees) {
        fs::create_directories(root.root / "thermal/thermal_zone0");
        std::ofstream(root.root / "thermal/thermal_zone0/temp") << milliDegrees << "\n";
        std::ofstream(root.root / "thermal/thermal_zone0/trip_point_0_type") << "critical\n";
        std::ofstream(root.root / "thermal/thermal_zone0/trip_point_0_temp") << "105000\n";
    };
    const auto expectLetGo = [&](const std::string& reason) {
        ASSERT_TRUE(waitFor([&] { return root.statusValue("reason") == reason; }));
        EXPECT_EQ(root.statusValue("state"), "stopped");
        EXPECT_TRUE(waitFor([&] { return !bus.holdsLidLock(); }));
        EXPECT_FALSE(fs::exists(root.marker));
        EXPECT_TRUE(fs::exists(root.request)) << "the request stays while the application wants it";
    };
    const auto expectHolding = [&] {
        ASSERT_TRUE(waitFor([&] { return root.statusValue("state") == "holding"; }));
        EXPECT_TRUE(bus.holdsLidLock());
        EXPECT_TRUE(fs::exists(root.marker));
    };

    ASSERT_TRUE(bus.setBattery(true, 15.0));
    writeRequest(app.pid(), wallClockNow());
    std::optional<ApplicationHeartbeat> heartbeat(std::in_place, [&] { renewRequest(app.pid()); });
    ChildRun helper(LIDGUARD_TEST_HELPER, helperArguments());
    expectLetGo("low-battery");
    EXPECT_EQ(bus.inhibitCalls(), 0) << "never held on a low battery";

    ASSERT_TRUE(bus.setBattery(true, 16.0));
    expectHolding();
    EXPECT_EQ(bus.inhibitCalls(), 1) << "16 percent lets protection go on";

    setHeat(101000);
    expectLetGo("too-hot");
    setHeat(60000);
    expectHolding();
    EXPECT_EQ(bus.inhibitCalls(), 2);

    ASSERT_TRUE(bus.setBattery(true, 10.0));
    expectLetGo("low-battery");
    EXPECT_TRUE(helper.running()) << "one run throughout";

    // The application ends protection while the battery is still low.
    heartbeat.reset();
    fs::remove(root.request);
    EXPECT_EQ(helper.wait(), 0);
    expectReleased("stopped", "no-request");
    EXPECT_EQ(bus.inhibitCalls(), 2);
}

TEST_F(HelperRunTest, ExitsOneWhenItCannotClaimSleep)
{
    ProcessOfUser app(testUid);
    const auto expectFailedRun = [&](const std::vector<std::string>& environment) {
        writeRequest(app.pid(), wallClockNow());
        ChildRun helper(LIDGUARD_TEST_HELPER, helperArguments(), environment);
        EXPECT_EQ(helper.wait(), 1);
        EXPECT_TRUE(waitFor([&] { return !bus.holdsLidLock(); })) << "a failed claim leaves sleep as it was";
        EXPECT_FALSE(fs::exists(root.request));
        EXPECT_EQ(root.statusValue("state"), "failed");
        EXPECT_EQ(root.statusValue("reason"), "lock-failed");
    };
    {
        SCOPED_TRACE("no logind to ask");
        expectFailedRun({"DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/bus"});
        EXPECT_FALSE(fs::exists(root.marker));
    }
    {
        // A folder where the marker goes: the lock it got is given back.
        SCOPED_TRACE("no marker can be written");
        fs::create_directory(root.marker);
        expectFailedRun({});
        EXPECT_EQ(bus.inhibitCalls(), 1);
    }
}

// Every request a user could plant that must not keep the computer awake:
// each is refused for its own reason, the helper exits 0 without asking
// logind for anything, and it deletes the file only from the user's own
// folder.
TEST_F(HelperRunTest, RefusesHostileAndStaleRequests)
{
    ProcessOfUser app(testUid);
    ProcessOfUser otherUsersApp(otherUid);
    pid_t endedPid = 0;
    {
        ProcessOfUser ended(testUid);
        endedPid = ended.pid();
    }
    const quellora::testing::TempDir outside;
    const fs::path elsewhere = outside.path() / "elsewhere.json";
    const auto validText = [&] { return requestJson(app.pid(), testUid, wallClockNow()); };

    struct Case {
        const char* what;
        std::function<void()> plant;
        RequestVerdict verdict;
        bool deleted = true;
    };
    const std::vector<Case> cases = {
        {"no request", [] {}, RequestVerdict::missing},
        {"stale", [&] { writeRequest(app.pid(), wallClockNow() - 30.0); }, RequestVerdict::stale},
        {"too far ahead", [&] { writeRequest(app.pid(), wallClockNow() + 30.0); }, RequestVerdict::ahead},
        {"owned by another user", [&] { writeOwnedFile(root.request, validText(), otherUid); },
         RequestVerdict::wrongOwner},
        {"uid member differs from the owner",
         [&] { writeOwnedFile(root.request, requestJson(app.pid(), otherUid, wallClockNow()), testUid); },
         RequestVerdict::uidMismatch},
        {"ended process", [&] { writeRequest(endedPid, wallClockNow()); }, RequestVerdict::foreignPid},
        {"another user's process", [&] { writeRequest(otherUsersApp.pid(), wallClockNow()); },
         RequestVerdict::foreignPid},
        {"root's process", [&] { writeRequest(::getpid(), wallClockNow()); }, RequestVerdict::foreignPid},
        {"pid 1", [&] { writeRequest(1, wallClockNow()); }, RequestVerdict::foreignPid},
        {"missing key",
         [&] {
             writeOwnedFile(root.request,
                            R"({"pid":)" + std::to_string(app.pid()) + R"(,"uid":4242,"heartbeat":)"
                                + std::to_string(wallClockNow()) + "}",
                            testUid);
         },
         RequestVerdict::malformed},
        {"symbolic link to a valid request",
         [&] {
             writeOwnedFile(elsewhere, validText(), testUid);
             fs::create_symlink(elsewhere, root.request);
             ASSERT_EQ(::lchown(root.request.c_str(), testUid, testUid), 0);
         },
         RequestVerdict::notRegular},
        {"named pipe", [&] { ASSERT_EQ(::mkfifo(root.request.c_str(), 0600), 0); }, RequestVerdict::notRegular},
        {"folder", [&] { fs::create_directory(root.request); }, RequestVerdict::notRegular, false},
        {"hard link",
         [&] {
             writeOwnedFile(root.request, validText(), testUid);
             fs::create_hard_link(root.request, root.userFolder / "second-name");
         },
         RequestVerdict::linked},
        {"oversize",
         [&] {
             std::string text = validText();
             text.insert(text.size() - 1, std::string(5000, ' '));
             writeOwnedFile(root.request, text, testUid);
         },
         RequestVerdict::oversize},
        {"request folder handed to another user",
         [&] {
             writeRequest(app.pid(), wallClockNow());
             ASSERT_EQ(::chown(root.userFolder.c_str(), otherUid, otherUid), 0);
         },
         RequestVerdict::noFolder, false},
        {"requests folder writable by the user",
         [&] {
             writeRequest(app.pid(), wallClockNow());
             ASSERT_EQ(::chown((root.base / "requests").c_str(), testUid, testUid), 0);
         },
         RequestVerdict::noFolder, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        root.reset();
        bus.clearCalls();
        c.plant();
        EXPECT_EQ(checkRequest({root.base.string(), testUid}, wallClockNow()).verdict, c.verdict);

        ChildRun helper(LIDGUARD_TEST_HELPER, helperArguments());
        EXPECT_EQ(helper.wait(), 0);
        EXPECT_EQ(bus.inhibitCalls(), 0);
        EXPECT_FALSE(bus.holdsLidLock());
        std::error_code ignored;
        EXPECT_EQ(fs::exists(fs::symlink_status(root.request, ignored)), !c.deleted);
    }
    // Deleting a link never reached what it named.
    EXPECT_TRUE(fs::exists(elsewhere));
}

TEST_F(HelperRunTest, FreshnessBoundsAreInclusive)
{
    ProcessOfUser app(testUid);
    const double heartbeat = 1765891234.125; // exact in binary, as are the bounds
    writeRequest(app.pid(), heartbeat);
    const RequestLocation location{root.base.string(), testUid};
    EXPECT_EQ(checkRequest(location, heartbeat + 8.0).verdict, RequestVerdict::valid);
    EXPECT_EQ(checkRequest(location, heartbeat + 8.01).verdict, RequestVerdict::stale);
    EXPECT_EQ(checkRequest(location, heartbeat - 5.0).verdict, RequestVerdict::valid);
    EXPECT_EQ(checkRequest(location, heartbeat - 5.01).verdict, RequestVerdict::ahead);
    EXPECT_EQ(checkRequest(location, heartbeat).sessionID, "3F2504E0-4F89-41D3-9D0C-0305E82C3301");
}

TEST_F(HelperRunTest, AcceptsItsFlagsAnywhereAndOnlyItsOwnRequestPath)
{
    const std::string path = root.request.string();
    {
        ChildRun helper(LIDGUARD_TEST_HELPER,
                        {LIDGUARD_TEST_HELPER, "extra", "--uid", "+4242", "--request", path, "--request", "/x"});
        EXPECT_EQ(helper.wait(), 0);
    }
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {LIDGUARD_TEST_HELPER, "--request", "/etc/passwd", "--uid", "4242"},
             {LIDGUARD_TEST_HELPER, "--request", path, "--uid", "4343"},
             {LIDGUARD_TEST_HELPER, "--request", "request.json", "--uid", "4242"},
             {LIDGUARD_TEST_HELPER, "--request", "", "--uid", "4242"},
         }) {
        ChildRun helper(LIDGUARD_TEST_HELPER, arguments);
        EXPECT_EQ(helper.wait(), 64) << arguments[2] << ' ' << arguments[4];
    }
}

// Bad command lines end with 64 before anything is touched, so these need
// neither root nor the bus.
TEST(HelperCommandLineTest, BadArgumentsExit64)
{
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {LIDGUARD_TEST_HELPER},
             {LIDGUARD_TEST_HELPER, "--request"},
             {LIDGUARD_TEST_HELPER, "--uid", "4242", "--request"},
             {LIDGUARD_TEST_HELPER, "--request", "/x"},
             {LIDGUARD_TEST_HELPER, "--request", "/x", "--uid", ""},
             {LIDGUARD_TEST_HELPER, "--request", "/x", "--uid", "-1"},
             {LIDGUARD_TEST_HELPER, "--request", "/x", "--uid", "501a"},
             {LIDGUARD_TEST_HELPER, "--request", "/x", "--uid", "4294967296"},
         }) {
        ChildRun helper(LIDGUARD_TEST_HELPER, arguments);
        EXPECT_EQ(helper.wait(), 64) << arguments.size();
        EXPECT_EQ(helper.errorOutput(), "");
    }
}

} // namespace
} // namespace quellora::lidguard::testing
