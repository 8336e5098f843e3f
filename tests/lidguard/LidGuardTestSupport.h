#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

typedef struct sd_bus sd_bus;

namespace quellora::lidguard::testing {

// How long a test waits for the helper, a mock or a process: far longer than
// they take on a loaded machine, so only a fault runs it out.
constexpr std::chrono::seconds waitDeadline{20};

// Polls `condition` until it holds or the deadline passes.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds deadline = waitDeadline);

// The user the helper serves in these tests: no account needs to exist, root
// hands files and processes to any id.
constexpr uid_t testUid = 4242;
constexpr uid_t otherUid = 4343;

// The folders compiled into the test copy of the helper, made fresh for each
// test: <root>/base (with requests/<testUid>, the user's), <root>/power_supply
// and <root>/thermal, laid out as the install program leaves them.
struct TestRoot {
    std::filesystem::path root = LIDGUARD_TEST_ROOT;
    std::filesystem::path base = root / "base";
    std::filesystem::path userFolder = base / "requests" / std::to_string(testUid);
    std::filesystem::path request = userFolder / "request.json";
    std::filesystem::path marker = base / "owns-sleep-override";
    std::filesystem::path status = userFolder / "helper-status";
    // Where earlier helpers put the status, in sight of every user.
    std::filesystem::path oldStatus = base / ("helper-status-" + std::to_string(testUid));

    void reset() const;
    // The helper's status file as key=value pairs; empty when there is none.
    std::string statusValue(const std::string& key) const;
};

double wallClockNow();

// A record as the application writes it.
std::string requestJson(pid_t pid, uid_t uid, double heartbeat,
                        const std::string& sessionID = "3F2504E0-4F89-41D3-9D0C-0305E82C3301");
// Writes `content` to `path` owned by `owner`, mode 600.
void writeOwnedFile(const std::filesystem::path& path, const std::string& content, uid_t owner);

// A process running as `uid` until this object goes: the application as the
// helper sees it.
class ProcessOfUser {
public:
    explicit ProcessOfUser(uid_t uid);
    ~ProcessOfUser();
    ProcessOfUser(const ProcessOfUser&) = delete;
    ProcessOfUser& operator=(const ProcessOfUser&) = delete;

    pid_t pid() const { return m_pid; }
    void end();

private:
    pid_t m_pid = -1;
};

// One run of a program as a child process, with the private system bus
// handed to it as its system bus unless `environment` names another.
class ChildRun {
public:
    ChildRun(const std::string& program, const std::vector<std::string>& arguments,
             const std::vector<std::string>& environment = {});
    ~ChildRun();
    ChildRun(const ChildRun&) = delete;
    ChildRun& operator=(const ChildRun&) = delete;

    pid_t pid() const { return m_pid; }
    // The exit status once it ends within the deadline; -1 when it did not
    // (it is killed then), -2 when it ended by a signal.
    int wait(std::chrono::milliseconds deadline = waitDeadline);
    bool running();
    void signal(int number) const;
    // What it wrote to its standard error (after wait()).
    const std::string& errorOutput() const { return m_errorText; }

private:
    pid_t m_pid = -1;
    int m_errorPipe = -1;
    std::optional<int> m_status;
    std::string m_errorText;
};

// The test copy of the helper, run for testUid with the right request path.
std::vector<std::string> helperArguments();

// The private system bus of the test run (QUELLORA_TEST_SYSTEM_BUS) with the
// logind and UPower mocks on it.
class MockSystemBus {
public:
    MockSystemBus();
    ~MockSystemBus();
    MockSystemBus(const MockSystemBus&) = delete;
    MockSystemBus& operator=(const MockSystemBus&) = delete;

    // Why the tests cannot use it, or empty.
    const std::string& unusable() const { return m_unusable; }
    const std::string& address() const { return m_address; }

    struct Inhibitor {
        std::string what, who, why, mode;
    };
    std::vector<Inhibitor> inhibitors() const;
    bool holdsLidLock() const;
    // How often logind's Inhibit was called since the last clearCalls().
    int inhibitCalls() const;
    void clearCalls() const;
    // The UPower mock's battery: on battery power with `percent` left, or on
    // the adapter.
    bool setBattery(bool onBattery, double percent) const;

private:
    std::string m_address;
    std::string m_unusable;
    sd_bus* m_bus = nullptr;
};

} // namespace quellora::lidguard::testing
