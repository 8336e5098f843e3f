/*
 * Gives the helper tests their surroundings: fresh folders, files and processes that belong to
 * another user, child programs, and a client of a private system bus that carries mocks. A test
 * resets the folders first, then writes a request, starts a program and polls with waitFor until
 * the files or the bus show the result. Handing files and processes to other users takes root.
 * Child processes are killed and reaped by their owning objects, so a test that ends early leaves
 * none behind.
 */
#include "LidGuardTestSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace quellora::lidguard::testing {

namespace fs = std::filesystem;

// The condition is tested before the clock, so it runs at least once even with a deadline of zero.
// The steady clock keeps a change of the wall clock from stretching or cutting the wait.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void TestRoot::reset() const
{
    // Removing the whole tree first drops the request, marker and status of the previous test.
    fs::remove_all(root);
    fs::create_directories(userFolder);
    // The modes are set explicitly because create_directories leaves them to the umask.
    for (const fs::path& folder : {root, base})
        fs::permissions(folder, fs::perms(0755));
    // With 0711 other users can pass through to a folder whose name they know, but cannot list the
    // names.
    fs::permissions(base / "requests", fs::perms(0711));
    fs::create_directories(root / "power_supply");
    fs::create_directories(root / "thermal");
    if (::chown(userFolder.c_str(), testUid, testUid) != 0 || ::chmod(userFolder.c_str(), 0700) != 0)
        throw std::runtime_error("cannot hand the request folder to the test user");
}

// The comparison includes the "=", so asking for "state" does not match a line that starts with
// "stateful=". The first match wins, and a key with an empty value looks the same as a missing
// key.
std::string TestRoot::statusValue(const std::string& key) const
{
    std::ifstream in(status);
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, key.size() + 1, key + "=") == 0)
            return line.substr(key.size() + 1);
    return {};
}

double wallClockNow()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The text has to stay under 256 bytes, since snprintf cuts off what does not fit; a session ID of
// 36 characters leaves ample room. Six decimals keep the heartbeat to the microsecond.
std::string requestJson(pid_t pid, uid_t uid, double heartbeat, const std::string& sessionID)
{
    char text[256];
    std::snprintf(text, sizeof text, R"({"pid":%d,"uid":%u,"heartbeat":%.6f,"sessionID":"%s"})", pid, uid, heartbeat,
                  sessionID.c_str());
    return text;
}

void writeOwnedFile(const fs::path& path, const std::string& content, uid_t owner)
{
    {
        // The inner block closes the stream, and so flushes the content, before the file changes
        // hands.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << content;
    }
    if (::chown(path.c_str(), owner, owner) != 0 || ::chmod(path.c_str(), 0600) != 0)
        throw std::runtime_error("cannot hand " + path.string() + " to its owner");
}

// The child reports through a pipe once it has changed its ids, and the constructor waits for that
// byte. If the byte does not come, pid() is -1 afterwards, so callers can check it.
ProcessOfUser::ProcessOfUser(uid_t uid)
{
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return;
    m_pid = ::fork();
    if (m_pid == 0) {
        // The group goes first: after setuid the process no longer has the right to change its
        // group.
        if (::setgid(uid) != 0 || ::setuid(uid) != 0)
            ::_exit(1);
        const char byte = 1;
        if (::write(ready[1], &byte, 1) != 1)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    // Only once it has become the user does it count as the user's process.
    pollfd wait{ready[0], POLLIN, 0};
    char byte = 0;
    // A child that exits early closes its end of the pipe. poll then returns 1 for the hang-up but
    // read returns 0, so this case ends here too, without waiting out the 20 seconds.
    if (m_pid < 0 || ::poll(&wait, 1, static_cast<int>(waitDeadline.count() * 1000)) != 1
        || ::read(ready[0], &byte, 1) != 1)
        end();
    ::close(ready[0]);
}

ProcessOfUser::~ProcessOfUser()
{
    end();
}

void ProcessOfUser::end()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    // Once reaped, the pid may be given to an unrelated process. Forgetting it makes a second
    // call, such as the destructor's, do nothing.
    m_pid = -1;
}

ChildRun::ChildRun(const std::string& program, const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment)
{
    int errorPipe[2];
    if (::pipe2(errorPipe, O_CLOEXEC) != 0)
        return;
    // The argument and environment arrays are built before the fork, so the child has nothing left
    // to do but redirect and exec. They point into strings that live until the constructor
    // returns. The first argument becomes the program's argv[0].
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> environmentText = environment;
    const bool busGiven = std::any_of(environment.begin(), environment.end(), [](const std::string& entry) {
        return entry.rfind("DBUS_SYSTEM_BUS_ADDRESS=", 0) == 0;
    });
    if (const char* bus = std::getenv("QUELLORA_TEST_SYSTEM_BUS"); bus && !busGiven)
        environmentText.push_back(std::string("DBUS_SYSTEM_BUS_ADDRESS=") + bus);
    // The program gets exactly these entries and inherits nothing else from the test's
    // environment.
    std::vector<char*> envp;
    for (std::string& entry : environmentText)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    // dup2 clears close-on-exec on the copy, so standard error survives the exec while both
    // original pipe ends close. Exit status 127 means that the exec failed.
    m_pid = ::fork();
    if (m_pid == 0) {
        ::dup2(errorPipe[1], STDERR_FILENO);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(errorPipe[1]);
    m_errorPipe = errorPipe[0];
}

ChildRun::~ChildRun()
{
    if (running()) {
        ::kill(m_pid, SIGKILL);
        wait();
    }
    if (m_errorPipe >= 0)
        ::close(m_errorPipe);
}

bool ChildRun::running()
{
    // A child can be reaped once, so its stored status answers later calls without another
    // waitpid.
    if (m_pid <= 0 || m_status)
        return false;
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) != m_pid)
        return true;
    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    return false;
}

// Polls running(), which stores the exit status as it reaps the child. After the deadline the
// child is killed and -1 is stored in its place. A child that was never started gives -1 at once.
int ChildRun::wait(std::chrono::milliseconds deadline)
{
    if (m_pid <= 0)
        return -1;
    if (!waitFor([&] { return !running(); }, deadline)) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_status = -1;
    }
    // The parent closed its own write end in the constructor, so the read reaches end of file once
    // no process holds the pipe open for writing.
    if (m_errorPipe >= 0) {
        char buffer[4096];
        ssize_t count;
        while ((count = ::read(m_errorPipe, buffer, sizeof buffer)) > 0)
            m_errorText.append(buffer, static_cast<size_t>(count));
    }
    return *m_status;
}

void ChildRun::signal(int number) const
{
    if (m_pid > 0)
        ::kill(m_pid, number);
}

std::vector<std::string> helperArguments()
{
    return {LIDGUARD_TEST_HELPER, "--request", TestRoot{}.request.string(), "--uid", std::to_string(testUid)};
}

// Sets m_unusable instead of throwing, so that a test can skip with the reason. The connection is
// built by hand from the given address, which keeps it off the machine's real system bus.
MockSystemBus::MockSystemBus()
{
    const char* address = std::getenv("QUELLORA_TEST_SYSTEM_BUS");
    if (!address || !*address) {
        m_unusable = "no private system bus (scripts/test.sh starts one: tests/services/system-bus.sh)";
        return;
    }
    m_address = address;
    if (sd_bus_new(&m_bus) < 0 || sd_bus_set_address(m_bus, address) < 0 || sd_bus_set_bus_client(m_bus, 1) < 0
        || sd_bus_start(m_bus) < 0) {
        m_unusable = "the private system bus does not answer";
        return;
    }
    // GetNameOwner fails for a name nobody owns and does not start a service for it. If both are
    // absent, the message names the second.
    for (const char* name : {"org.freedesktop.login1", "org.freedesktop.UPower"})
        if (sd_bus_call_method(m_bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                               "GetNameOwner", nullptr, nullptr, "s", name)
            < 0)
            m_unusable = std::string("no mock owns ") + name + " on the private system bus";
}

MockSystemBus::~MockSystemBus()
{
    if (m_bus)
        sd_bus_flush_close_unref(m_bus);
}

std::vector<MockSystemBus::Inhibitor> MockSystemBus::inhibitors() const
{
    std::vector<Inhibitor> list;
    sd_bus_message* reply = nullptr;
    if (sd_bus_call_method(m_bus, "org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                           "ListInhibitors", nullptr, &reply, "")
        < 0)
        return list;
    if (sd_bus_message_enter_container(reply, 'a', "(ssssuu)") >= 0) {
        const char *what, *who, *why, *mode;
        uint32_t uid, pid;
        // The strings read here point into the reply. push_back copies them into the Inhibitor
        // before the reply is released.
        while (sd_bus_message_read(reply, "(ssssuu)", &what, &who, &why, &mode, &uid, &pid) > 0)
            list.push_back({what, who, why, mode});
    }
    sd_bus_message_unref(reply);
    return list;
}

bool MockSystemBus::holdsLidLock() const
{
    // The lock has to match in full: one that covers just "sleep", or one in "delay" mode, does
    // not count.
    for (const Inhibitor& lock : inhibitors())
        if (lock.what == "sleep:idle:handle-lid-switch" && lock.mode == "block" && lock.who == "Quellora")
            return true;
    return false;
}

// A failed call gives -1, so it cannot pass for "Inhibit was not called", which is 0.
int MockSystemBus::inhibitCalls() const
{
    sd_bus_message* reply = nullptr;
    if (sd_bus_call_method(m_bus, "org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.DBus.Mock",
                           "GetMethodCalls", nullptr, &reply, "s", "Inhibit")
        < 0)
        return -1;
    int calls = 0;
    if (sd_bus_message_enter_container(reply, 'a', "(tav)") >= 0)
        while (sd_bus_message_skip(reply, "(tav)") > 0)
            ++calls;
    sd_bus_message_unref(reply);
    return calls;
}

void MockSystemBus::clearCalls() const
{
    sd_bus_call_method(m_bus, "org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.DBus.Mock",
                       "ClearCalls", nullptr, nullptr, "");
}

// Changes the display device and the OnBattery property together, so that both tell the same
// story. Device state 2 is UPower's discharging and 1 its charging. The result is true when both
// calls succeed.
bool MockSystemBus::setBattery(bool onBattery, double percent) const
{
    const int display =
        sd_bus_call_method(m_bus, "org.freedesktop.UPower", "/org/freedesktop/UPower", "org.freedesktop.DBus.Mock",
                           "SetupDisplayDevice", nullptr, nullptr, "uuddddxxbsu", 2u, onBattery ? 2u : 1u, percent,
                           40.0, 50.0, 10.0, int64_t{3600}, int64_t{0}, 1, "battery", 1u);
    const int state = sd_bus_set_property(m_bus, "org.freedesktop.UPower", "/org/freedesktop/UPower",
                                          "org.freedesktop.UPower", "OnBattery", nullptr, "b", onBattery ? 1 : 0);
    return display >= 0 && state >= 0;
}

} // namespace quellora::lidguard::testing
