/*
 * Drives the code that writes systemd user units against a temporary configuration home, then
 * reads the files and links back and, where systemd-analyze is installed, has it verify them.
 * Tests either go through the agent, whose requests need waitUntilIdle before a result is read, or
 * call the units class directly and look at the outcome at once. Both get their folders, program
 * and environment from the fixture's setup(), which copies the fixture's fields at the moment of
 * the call, so a test that changes a field does so first.
 */
#include "platform/guards/SystemdLaunchAgent.h"
#include "platform/guards/SystemdUnitText.h"
#include "platform/guards/SystemdUserUnits.h"
#include "support/Alarms.h"
#include "support/Calendars.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/VirtualTime.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace quellora;
using namespace quellora::testing;
using quellora::platform::SystemdLaunchAgent;
using quellora::platform::SystemdUserUnits;
namespace fs = std::filesystem;

namespace {

// The status stays -1 and both texts stay empty when the program did not start or did not finish
// in time. A program that exits by itself reports 0 to 255, so -1 cannot be mistaken for its own
// answer.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

ToolRun runTool(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForStarted() || !process.waitForFinished(120000))
        return run;
    // exitCode() means something only after a normal exit, so a crash is reported as -1 too.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

std::vector<std::string> calendarLines(const std::string& unit)
{
    std::vector<std::string> lines;
    std::istringstream in(unit);
    for (std::string line; std::getline(in, line);) {
        // rfind with position 0 can match only at the start of the line, which makes it a prefix
        // test; 11 is the length of "OnCalendar=". The line "OnCalendar=Mon *-*-* 07:00:00" yields
        // "Mon *-*-* 07:00:00". Lines keep their order in the unit, and the tests compare that
        // order as well.
        if (line.rfind("OnCalendar=", 0) == 0)
            lines.push_back(line.substr(11));
    }
    return lines;
}

// A unit folder in a temporary configuration home, a real program to start,
// and an environment in which no user service manager answers, so systemctl
// does its client-side work there and never touches the real session.
class LaunchAgentUnits : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both names are empty when the tool is not on the PATH, and the tests take that as the
        // sign to leave out the checks that need it.
        systemctl = QStandardPaths::findExecutable(QStringLiteral("systemctl"));
        systemdAnalyze = QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"));
        // Only "run" is made here. The "config" folder must stay absent, because two tests put a
        // plain file at that path to block it.
        fs::create_directories(home / "run");
        environment = QProcessEnvironment::systemEnvironment();
        // systemctl --user can reach a manager through this address or through the sockets under
        // XDG_RUNTIME_DIR, so the one is removed and the other points at an empty folder.
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(home / "run"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(configHome()));
        // The space and the percent sign make every test that keeps this default depend on correct
        // quoting: "50%" has to be written as "50%%".
        executable = makeProgram("bin dir 50%/dovrel");
    }

    std::string configHome() const { return home / "config"; }
    fs::path unitFolder() const { return fs::path(configHome()) / "systemd" / "user"; }
    fs::path wants(const char* target, const char* unit) const
    {
        return unitFolder() / (std::string(target) + ".wants") / unit;
    }

    // A copy of a real executable at `relative` under the test's home.
    std::string makeProgram(const std::string& relative) const
    {
        const fs::path path = home.path() / relative;
        fs::create_directories(path.parent_path());
        fs::copy_file("/bin/true", path, fs::copy_options::overwrite_existing);
        return path.string();
    }

    // When systemctl was not found, its bare name is passed on, so the units class still has a
    // command to try and meets the same failure as on a machine without it.
    SystemdUserUnits::Setup setup() const
    {
        SystemdUserUnits::Setup result;
        result.unitFolder = unitFolder().string();
        result.autostartFolder = configHome() + "/autostart";
        result.executable = executable;
        result.systemctl = systemctl.isEmpty() ? QStringLiteral("systemctl") : systemctl;
        result.environment = environment;
        return result;
    }

    // systemd's own reading of the units: a clean verify says every line parsed
    // and the program that ExecStart names exists.
    void expectVerified(const std::vector<fs::path>& units) const
    {
        // A plain return rather than a skip lets the calling test go on with its remaining checks.
        if (systemdAnalyze.isEmpty())
            return;
        QStringList arguments{QStringLiteral("--user"), QStringLiteral("verify")};
        for (const auto& unit : units)
            arguments << QString::fromStdString(unit.string());
        const auto run = runTool(systemdAnalyze, arguments, environment);
        EXPECT_EQ(run.status, 0) << run.err;
        // systemd-analyze can warn about a line and still exit with 0, so silence is required as
        // well.
        EXPECT_EQ(run.err, "");
    }

    TempDir home;
    QString systemctl;
    QString systemdAnalyze;
    QProcessEnvironment environment;
    std::string executable;
};

TEST_F(LaunchAgentUnits, SyncWritesEnablesAndVerifiesTheUnitsWithTheOvernightLeadOnTheDayBefore)
{
    VirtualTime time(utc("2025-03-05T12:00:00Z"));
    SystemdLaunchAgent agent(
        time, [] { return Calendar::utc(); }, setup());
    auto weekly = alarmAt(7, 0, {Weekday::monday, Weekday::sunday});
    weekly.gentleWake = true;
    weekly.gentleWakeLeadMinutes = 20;
    agent.sync({{weekly, alarmAt(18, 0), alarmAt(6, 0, {Weekday::tuesday})}, 12});
    agent.waitUntilIdle();

    const auto timer = readFile(unitFolder() / "com.dovrel.app.timer");
    // The order is part of the check: for each alarm its own times, then the gentle starts, then
    // the overnight ones. 07:00 less 20 minutes is 06:40, and 07:00 less 12 hours is 19:00 on the
    // day before, so Monday gives Sunday and Sunday gives Saturday. "Mon 18:00" comes from Tuesday
    // 06:00 less 12 hours, not from the one-shot alarm that happens to be set for 18:00.
    const std::vector<std::string> expected = {
        "Mon *-*-* 07:00:00",  "Sun *-*-* 07:00:00",  "Mon *-*-* 06:40:00",
        "Sun *-*-* 06:40:00",  "Sun *-*-* 19:00:00",  "Sat *-*-* 19:00:00", // 12 hours before, on the day before
        "Tue *-*-* 06:00:00",  "Mon *-*-* 18:00:00",                        // nothing for the one-shot alarm
    };
    EXPECT_EQ(calendarLines(timer), expected) << timer;
    // Without this setting systemd may delay an elapse by up to a minute, its default accuracy.
    EXPECT_NE(timer.find("\nAccuracySec=1s\n"), std::string::npos) << timer;
    const auto service = readFile(unitFolder() / "com.dovrel.app.service");
    // The slash binds tighter than the plus, so the full path is built first and then joined to
    // the text around it.
    EXPECT_NE(service.find("ExecStart=\"" + home / "bin dir 50%%/dovrel\" --launch-agent\n"), std::string::npos) << service;
    // Sessions that never reach graphical-session.target start it from here;
    // a path with a % goes through env, since GLib would find no program.
    const auto autostart = readFile(fs::path(configHome()) / "autostart" / "com.dovrel.app.desktop");
    EXPECT_NE(autostart.find("\nExec=/usr/bin/env -- \"" + home / "bin dir 50%%/dovrel\" --launch-agent\n"),
              std::string::npos)
        << autostart;
    expectVerified({unitFolder() / "com.dovrel.app.service", unitFolder() / "com.dovrel.app.timer"});

    // The links are made by systemctl enable, so they can be checked only where it exists. The
    // skip comes last so that the checks of the written text have already run.
    if (systemctl.isEmpty())
        GTEST_SKIP() << "no systemctl to enable the units";
    EXPECT_TRUE(fs::is_symlink(wants("graphical-session.target", "com.dovrel.app.service")));
    EXPECT_TRUE(fs::is_symlink(wants("timers.target", "com.dovrel.app.timer")));
}

TEST_F(LaunchAgentUnits, StartsThatAClockChangeMovesGetDatedLinesAfterTheWeeklyOnes)
{
    // Berlin moves to summer time on Sunday 30 March 2025: 12 real hours
    // before 07:00 that morning is 18:00 on Saturday, an hour before the
    // weekly line.
    VirtualTime time(utc("2025-03-20T12:00:00Z"));
    SystemdLaunchAgent agent(
        time, [] { return berlin(); }, setup());
    agent.sync({{alarmAt(7, 0, {Weekday::sunday})}, 12});
    agent.waitUntilIdle();

    const auto timer = readFile(unitFolder() / "com.dovrel.app.timer");
    // 07:00 summer time is 05:00 UTC, and 12 hours earlier is 17:00 UTC, which is still 18:00 in
    // winter time. The weekly Saturday line at 19:00 would leave only 11 hours; it stays, and the
    // dated line adds the earlier start for that one weekend.
    const std::vector<std::string> expected = {"Sun *-*-* 07:00:00", "Sat *-*-* 19:00:00", "2025-03-29 18:00:00"};
    EXPECT_EQ(calendarLines(timer), expected) << timer;
    expectVerified({unitFolder() / "com.dovrel.app.service", unitFolder() / "com.dovrel.app.timer"});
}

TEST_F(LaunchAgentUnits, AProgramPathThatSystemdRefusesRunsThroughEnvAndStillVerifies)
{
    // This has to come before setup(), which copies the path.
    executable = makeProgram("it's \"quoted\" \\ 100%/dovrel");
    SystemdUserUnits units(setup());
    ASSERT_TRUE(units.install({{Weekday::monday, 7, 0}}));
    const auto service = readFile(units.servicePath());
    EXPECT_NE(service.find(R"(ExecStart=/usr/bin/env -- ")"), std::string::npos) << service;
    expectVerified({units.servicePath(), units.timerPath()});
}

TEST_F(LaunchAgentUnits, TurningLaunchAtLoginOffRemovesBothUnitsAndTheirLinks)
{
    VirtualTime time(utc("2025-03-05T12:00:00Z"));
    SystemdLaunchAgent agent(
        time, [] { return Calendar::utc(); }, setup());
    // Without an overnight lead there is only the alarm's own line. No wait follows, so the
    // removal must win even if this sync is still pending.
    agent.sync({{alarmAt(7, 0, {Weekday::monday})}, std::nullopt});
    agent.uninstall();
    agent.waitUntilIdle();

    EXPECT_FALSE(fs::exists(unitFolder() / "com.dovrel.app.service"));
    EXPECT_FALSE(fs::exists(unitFolder() / "com.dovrel.app.timer"));
    EXPECT_FALSE(fs::exists(fs::path(configHome()) / "autostart" / "com.dovrel.app.desktop"));
    // exists() follows a link and would say false for one left dangling after its unit was
    // deleted; is_symlink looks at the link itself.
    EXPECT_FALSE(fs::is_symlink(wants("graphical-session.target", "com.dovrel.app.service")));
    EXPECT_FALSE(fs::is_symlink(wants("timers.target", "com.dovrel.app.timer")));
}

TEST_F(LaunchAgentUnits, WithoutCalendarEntriesOnlyTheLoginServiceStays)
{
    SystemdUserUnits units(setup());
    ASSERT_TRUE(units.install({{Weekday::monday, 7, 0}}));
    // The first install leaves a timer and its link behind, and the empty list must take both away
    // rather than merely write no new ones.
    ASSERT_TRUE(units.install({}));

    EXPECT_TRUE(fs::exists(units.servicePath()));
    EXPECT_FALSE(fs::exists(units.timerPath()));
    EXPECT_FALSE(fs::is_symlink(wants("timers.target", "com.dovrel.app.timer")));
    expectVerified({units.servicePath()});
    if (!systemctl.isEmpty()) {
        EXPECT_TRUE(fs::is_symlink(wants("graphical-session.target", "com.dovrel.app.service")));
    }
}

TEST_F(LaunchAgentUnits, AMissingOrFailingSystemctlIsLoggedAndTheUnitsStayWritten)
{
    // The first program cannot be started at all, while the second starts and exits with a
    // failure; each has its own message.
    const std::pair<std::string, std::string> cases[] = {
        {home / "no-such-systemctl", "Dovrel: could not run systemctl --user"},
        {"/bin/false", "Dovrel: systemctl --user enable com.dovrel.app.service com.dovrel.app.timer failed"},
    };
    for (const auto& [program, logged] : cases) {
        LogCapture log;
        auto broken = setup();
        broken.systemctl = QString::fromStdString(program);
        SystemdUserUnits units(broken);
        // The result tells whether the files were written, not whether systemctl enabled them.
        EXPECT_TRUE(units.install({{Weekday::monday, 7, 0}})) << program;
        EXPECT_TRUE(fs::exists(units.timerPath())) << program;
        EXPECT_GE(log.count(logged), 1u) << program;
        units.uninstall();
        EXPECT_FALSE(fs::exists(units.timerPath())) << program;
    }
}

TEST_F(LaunchAgentUnits, AUnitFolderThatCannotBeMadeFailsTheSyncWithOneLogLine)
{
    // The temporary stream closes at the end of this statement, so the file is in place before
    // install. Folders cannot be made beneath a plain file, even by root, whom permission bits
    // would not stop.
    std::ofstream(home / "config") << "a file where the folder should be";
    LogCapture log;
    SystemdUserUnits units(setup());
    EXPECT_FALSE(units.install({{Weekday::monday, 7, 0}}));
    EXPECT_EQ(log.count("Dovrel: failed to sync LaunchAgent \u2014 "), 1u);
}

// The engine asks whether the last write failed, to try it again at the next
// change: a failure is told until a later write succeeds or the agent is
// removed.
TEST_F(LaunchAgentUnits, AFailedSyncIsToldUntilALaterSyncWritesTheUnitsOrTheAgentIsRemoved)
{
    const fs::path blocker = home / "config";
    std::ofstream(blocker) << "a file where the folder should be";
    LogCapture log;
    VirtualTime time(utc("2025-03-05T12:00:00Z"));
    SystemdLaunchAgent agent(
        time, [] { return Calendar::utc(); }, setup());
    const LaunchAgentSchedule schedule{{alarmAt(7, 0, {Weekday::monday})}, std::nullopt};
    EXPECT_FALSE(agent.syncFailed()) << "nothing asked yet";
    agent.sync(schedule);
    agent.waitUntilIdle();
    EXPECT_TRUE(agent.syncFailed());
    EXPECT_EQ(log.count("Dovrel: failed to sync LaunchAgent \u2014 "), 1u);

    fs::remove(blocker);
    agent.sync(schedule);
    agent.waitUntilIdle();
    EXPECT_FALSE(agent.syncFailed());
    EXPECT_TRUE(fs::exists(unitFolder() / "com.dovrel.app.timer"));

    // After the successful sync this path is a folder with content, which fs::remove would refuse
    // to delete.
    fs::remove_all(blocker);
    std::ofstream(blocker) << "in the way again";
    agent.sync(schedule);
    agent.waitUntilIdle();
    // If this did not hold, the last check would pass without showing that uninstall clears the
    // failure. The blocking file is still there at that point, so no successful write can have
    // cleared it.
    ASSERT_TRUE(agent.syncFailed());
    agent.uninstall();
    agent.waitUntilIdle();
    EXPECT_FALSE(agent.syncFailed()) << "nothing left to bring in step";
}

} // namespace
