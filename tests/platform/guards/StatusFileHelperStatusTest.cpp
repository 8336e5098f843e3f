/*
 * Checks how a helper's status file is turned into an activity, and that a file which fails a
 * check on its form, owner, process or boot is read as not holding. The function report builds a
 * well-formed text, the fixture's write puts it at the path the reader looks up for the user id,
 * and activity asks a newly made reader. Two tests first have a good report accepted and then
 * alter it or its file, so that a refusal can be traced to the change.
 */
#include "platform/guards/StatusFileHelperStatus.h"

#include "support/Fixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quellora::platform {
namespace {

namespace fs = std::filesystem;
using Activity = LidGuardHelperActivity;

constexpr std::uint32_t statusUserId = 4242;

std::string currentBootId()
{
    std::string id;
    std::getline(std::ifstream("/proc/sys/kernel/random/boot_id"), id);
    return id;
}

// A process id that no process has any more.
pid_t endedPid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    // Without this wait the child would stay a zombie whose id still exists. Once reaped, the id
    // is free, though the system may later give it to a new process.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// The status file as the helper writes it.
std::string report(const std::string& state, const std::string& reason, long pid,
                   const std::string& boot = currentBootId())
{
    return "state=" + state + "\nreason=" + reason + "\npid=" + std::to_string(pid)
           + "\ntime=1765891234.125\nboot=" + boot + "\n";
}

// Status files in a temporary base folder, this test's user standing in for
// root: its own live process plays the helper.
struct StatusFileHelperStatusTest : ::testing::Test {
    testing::TempDir base;
    const fs::path file = base.path() / "requests" / "4242" / "helper-status";
    const std::uint32_t me = ::geteuid();

    void write(const std::string& text, fs::perms mode = fs::perms(0644)) const
    {
        fs::create_directories(file.parent_path());
        // Removing first gives a new file, so a link or a second name left at this path would not
        // be written through.
        fs::remove(file);
        std::ofstream(file) << text;
        // Set explicitly, as the umask could otherwise drop the group write bit that the 0664 case
        // needs.
        fs::permissions(file, mode);
    }

    Activity activity(std::uint32_t trustedOwner) const
    {
        return StatusFileHelperStatus(statusUserId, base.path().string(), trustedOwner).activity();
    }
    Activity activity() const { return activity(me); }
};

TEST_F(StatusFileHelperStatusTest, FollowsWhatTheHelperReports)
{
    // An empty id would make the boot comparisons below meaningless, so the test stops here first.
    ASSERT_EQ(currentBootId().size(), 36u);
    const long helper = ::getpid();
    struct Case {
        const char* what;
        std::string text;
        Activity expected;
    };
    // Holding needs the reason request, a live process and this boot together: the first row has
    // all three, and the next two each lose one. A stop or failure is told by its reason, and
    // reasons without an activity of their own, such as no-request and terminated, give
    // notHolding.
    const std::vector<Case> cases = {
        {"holding", report("holding", "request", helper), Activity::holding},
        {"holding, but its process ended", report("holding", "request", endedPid()), Activity::notHolding},
        {"holding in an earlier boot", report("holding", "request", helper, "00000000-0000-4000-8000-000000000000"),
         Activity::notHolding},
        {"low battery", report("stopped", "low-battery", helper), Activity::stoppedLowBattery},
        {"too hot", report("stopped", "too-hot", helper), Activity::stoppedHot},
        {"lock failed", report("failed", "lock-failed", helper), Activity::failed},
        {"low battery in an earlier boot",
         report("stopped", "low-battery", helper, "00000000-0000-4000-8000-000000000000"), Activity::notHolding},
        {"no request", report("stopped", "no-request", helper), Activity::notHolding},
        {"terminated", report("stopped", "terminated", helper), Activity::notHolding},
        {"holding for a reason that is no holding", report("holding", "low-battery", helper), Activity::notHolding},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(c.text);
        EXPECT_EQ(activity(), c.expected);
    }
}

// The helper's own reports, from the examples its tests check it writes, made
// current: this boot, and this live process as the helper.
TEST_F(StatusFileHelperStatusTest, ReadsTheHelpersSharedExamples)
{
    const auto current = [](std::string text) {
        // The counts 8 and 36 are the lengths of the searched texts. If a fixture no longer held
        // one, find would give npos and replace would throw, so the test fails instead of checking
        // stale data.
        text.replace(text.find("pid=4321"), 8, "pid=" + std::to_string(::getpid()));
        text.replace(text.find("6b1e3c8a-1f2d-4c5b-9a7e-0d4f2e6c8b91"), 36, currentBootId());
        return text;
    };
    for (const auto& [fixture, expected] :
         std::vector<std::pair<std::string, Activity>>{{"helper-status-holding.txt", Activity::holding},
                                                       {"helper-status-low-battery.txt", Activity::stoppedLowBattery},
                                                       {"helper-status-too-hot.txt", Activity::stoppedHot},
                                                       {"helper-status-lock-failed.txt", Activity::failed}}) {
        write(current(quellora::testing::readFixture("lidguard/" + fixture)));
        EXPECT_EQ(activity(), expected) << fixture;
    }
}

// Anything but the helper's exact form says nothing: the lid is not covered.
TEST_F(StatusFileHelperStatusTest, ReadsOnlyTheHelpersExactForm)
{
    const std::string valid = report("holding", "request", ::getpid());
    write(valid);
    // The unaltered text must pass first, or the refusals below would say nothing.
    ASSERT_EQ(activity(), Activity::holding);
    // Starts with the line feed that ends the line before it and closes with the file's last one,
    // so it can follow time=1 directly.
    const std::string boot = "\nboot=" + currentBootId() + "\n";
    const std::string pid = std::to_string(::getpid());
    // Two of the process ids are the test's own with a plus or a zero in front, which a lenient
    // number parser would take for the same process. 99999999999 does not fit a 32-bit pid_t,
    // whose maximum is 2147483647.
    for (const std::string& text : {
             std::string(),
             valid.substr(0, valid.size() - 1),                               // no final line feed
             "state=holding\nreason=request\npid=" + pid + boot,              // no time
             valid + "state=holding\n",                                       // a key twice
             valid + "extra=1\n",                                             // a key of no meaning
             "state=HOLDING\nreason=request\npid=" + pid + "\ntime=1" + boot, // another spelling
             "state = holding\nreason=request\npid=" + pid + "\ntime=1" + boot,
             "state=holding\r\nreason=request\npid=" + pid + "\ntime=1" + boot,
             "state=holding\nreason=request\npid=+" + pid + "\ntime=1" + boot,
             "state=holding\nreason=request\npid=0" + pid + "\ntime=1" + boot,
             "state=holding\nreason=request\npid=1\ntime=1" + boot, // init never ends
             "state=holding\nreason=request\npid=99999999999\ntime=1" + boot,
             "state=holding\nreason=request\npid=" + pid + "\ntime=1.\nboot=" + currentBootId() + "\n",
             "state=holding\nreason=request\npid=" + pid + "\ntime=1\nboot=" + currentBootId() + "x\n",
         }) {
        SCOPED_TRACE(text);
        write(text);
        EXPECT_EQ(activity(), Activity::notHolding);
    }
}

// Only root's own small regular file counts, read through one descriptor
// that never follows a link or waits on a pipe.
TEST_F(StatusFileHelperStatusTest, TrustsOnlyTheOwnersPlainFile)
{
    const std::string valid = report("stopped", "low-battery", ::getpid());
    write(valid);
    ASSERT_EQ(activity(), Activity::stoppedLowBattery);
    EXPECT_EQ(activity(me + 1), Activity::notHolding) << "a file of someone else";

    write(valid, fs::perms(0664));
    EXPECT_EQ(activity(), Activity::notHolding) << "writable by its group";

    write(valid);
    fs::create_hard_link(file, base.path() / "second-name");
    EXPECT_EQ(activity(), Activity::stoppedLowBattery) << "the helper keeps a second name of its file";
    fs::remove(base.path() / "second-name");

    write(valid + std::string(600, '#'));
    EXPECT_EQ(activity(), Activity::notHolding) << "oversize";

    write(valid);
    fs::rename(file, base.path() / "elsewhere");
    // The target is the owner's valid file with the right mode, so the refusal rests on the link.
    fs::create_symlink(base.path() / "elsewhere", file);
    EXPECT_EQ(activity(), Activity::notHolding) << "a link to a valid report";

    fs::remove(file);
    // Opening a pipe for reading normally blocks while it has no writer, so a reader that did so
    // would hang the test here.
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    EXPECT_EQ(activity(), Activity::notHolding) << "a pipe";

    fs::remove(file);
    fs::create_directory(file);
    EXPECT_EQ(activity(), Activity::notHolding) << "a folder";

    fs::remove(file);
    EXPECT_EQ(activity(), Activity::notHolding) << "no report at all";
}

} // namespace
} // namespace quellora::platform
