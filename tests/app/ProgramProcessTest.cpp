// The real dovrel program, started as a child process on the offscreen platform
// with private data, config and runtime folders.
#include "ProgramUnderTest.h"
#include "app/Program.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

namespace quellora::app {
namespace {

// GoogleTest builds a new fixture for each test, so no state passes from one test to the next.
// Within a test, the programs share one home, which is how a later launch meets the state and
// socket of the first. Members are destroyed in reverse order, so the processes go before the
// folder they use.
struct ProgramProcessTest : ::testing::Test {
    QTemporaryDir home;
    // Read at each start(): a change reaches the programs started after it and leaves those
    // already running alone.
    QProcessEnvironment extraEnvironment;
    // Held by pointer, so the references start() has handed out stay valid when the vector grows.
    std::vector<std::unique_ptr<QProcess>> processes;

    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        for (const char* sub : {"data", "config", "runtime"})
            QDir(home.path()).mkpath(QString::fromLatin1(sub));
        // The XDG base directory rules want the runtime folder open to its owner alone (0700),
        // while mkpath leaves the mode to the umask.
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // Runs also after a failed ASSERT has left the test early, so a program still up is ended
    // here. SIGKILL works on a stopped process too, and the wait lets each one be gone before the
    // home folder is removed.
    void TearDown() override
    {
        for (auto& process : processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    // Starts from the tester's own environment, takes out what could lead to the real desktop, and
    // then points the data, config and runtime folders into the private home. Without a display,
    // no platform is set either, unless a test adds one through extraEnvironment.
    QProcessEnvironment environment(bool withDisplay = true) const
    {
        auto env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // Other tests play a tray host on the shared test bus; these programs
        // stay off it so that nothing there can hold them up.
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        if (withDisplay)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
        // Last, so that a test's values win over the ones above. An empty value leaves the
        // variable in place but empty; it does not remove it.
        for (const QString& name : extraEnvironment.keys())
            env.insert(name, extraEnvironment.value(name));
        return env;
    }

    // Returns as soon as the process has started, which says nothing about the clock being ready;
    // waitUntilRunning is for that. The process belongs to the fixture, so callers keep only a
    // reference.
    QProcess& start(const QStringList& arguments = {}, bool withDisplay = true)
    {
        processes.push_back(std::make_unique<QProcess>());
        QProcess& process = *processes.back();
        process.setProcessEnvironment(environment(withDisplay));
        process.start(programUnderTest, arguments);
        // An ASSERT needs a function that returns void. A failed start is therefore recorded here,
        // and the test goes on with a process that is not running.
        EXPECT_TRUE(process.waitForStarted(5000));
        return process;
    }

    QString stateFile() const { return home.filePath(QStringLiteral("data/Dovrel/state.json")); }
    QString socketFile() const { return home.filePath(QStringLiteral("runtime/com.dovrel.app.socket")); }

    // Waits until the program has written its state and listens for others.
    bool waitUntilRunning(QProcess& process, int timeoutMs = 10000)
    {
        // The wait also stops when the program ends, so an early exit does not cost the whole
        // timeout; the second look at the state then tells an exit from success. The files are
        // only checked for being there: leftovers of an earlier run in the same home satisfy the
        // wait at once, so a test that starts a second clock has to remove at least one of them
        // first.
        return QTest::qWaitFor(
                   [&] {
                       // isFile() is false for a FIFO, so a FIFO at this path does not count as
                       // written state.
                       return process.state() == QProcess::NotRunning
                              || (QFileInfo(stateFile()).isFile() && QFile::exists(socketFile()));
                   },
                   timeoutMs)
               && process.state() != QProcess::NotRunning;
    }

    // A later launch that hands off to `first` and ends: the first's loop
    // still serves, after everything that came before that launch.
    bool answersALaunch(QProcess& first)
    {
        // The clock must be running already: with none there, this launch would have nobody to
        // hand off to. It joins the fixture's list like any other, and `first` stays valid as that
        // list grows.
        QProcess& next = start();
        // waitForFinished(0) takes in an exit that has happened, without waiting.
        return next.waitForFinished(10000) && next.exitStatus() == QProcess::NormalExit && next.exitCode() == 0
               && !first.waitForFinished(0) && first.state() == QProcess::Running;
    }
};

TEST_F(ProgramProcessTest, StartsWritesDefaultStateAndKeepsRunning)
{
    QProcess& first = start();
    ASSERT_TRUE(waitUntilRunning(first)) << first.readAllStandardError().toStdString();

    // Heavy libraries wait until a feature needs them.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(first.processId()));
    // Each mapped file stands in this listing with its path, so a part of the library's name is
    // enough to find it. It has to be read while the process lives.
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_FALSE(mapped.contains("libavcodec")) << "FFmpeg is loaded only to decode a sound file";

    QFile file(stateFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto document = QJsonDocument::fromJson(file.readAll());
    ASSERT_TRUE(document.isObject());
    // Only the presence of the top-level keys is checked, not their values or the version number.
    for (const char* key : {"version", "alarms", "garden", "settings"})
        EXPECT_TRUE(document.object().contains(QLatin1String(key))) << key;

    EXPECT_TRUE(answersALaunch(first)) << "it did not keep running: " << first.readAllStandardError().toStdString();
}

TEST_F(ProgramProcessTest, SecondLaunchHandsOffAndExitsWhileTheFirstLives)
{
    QProcess& first = start();
    ASSERT_TRUE(waitUntilRunning(first)) << first.readAllStandardError().toStdString();

    // A launch from a terminal without display variables (ssh, a service
    // unit) still reaches the running clock, which has a display of its own.
    for (const bool withDisplay : {true, false}) {
        SCOPED_TRACE(withDisplay ? "with a display" : "without a display");
        QProcess& second = start({}, withDisplay);
        // Ending is itself part of the proof: a launch that became a clock of its own would keep
        // running until the 10 seconds were over.
        ASSERT_TRUE(second.waitForFinished(10000));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    }
    // The first handles a hand-off before it takes the next connection.
    EXPECT_TRUE(answersALaunch(first)) << "the first did not live through the hand-offs";
}

TEST_F(ProgramProcessTest, ALaunchWithoutTheSessionsRuntimeFolderStillFindsTheClock)
{
    // Started before extraEnvironment changes, so this clock listens in the fixture's runtime
    // folder while the later launches are given another environment.
    QProcess& first = start();
    ASSERT_TRUE(waitUntilRunning(first)) << first.readAllStandardError().toStdString();
    // A terminal or a cron job beside the desktop: no XDG_RUNTIME_DIR, so it
    // would listen in the cache folder; the lock beside the state sends it to
    // the clock that runs.
    extraEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString());
    // Keeps the cache folder inside the private home, so that nothing the later launches put there
    // reaches the tester's own cache.
    extraEnvironment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    for (const QStringList& arguments : {QStringList{}, QStringList{QStringLiteral("--launch-agent")}}) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        QProcess& later = start(arguments);
        ASSERT_TRUE(later.waitForFinished(30000));
        EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(later.exitCode(), 0) << later.readAllStandardError().toStdString();
    }
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(ProgramProcessTest, AStoppedClockHoldsALaunchAFewSecondsAndIsNoReasonForASecondOne)
{
    QProcess& first = start();
    ASSERT_TRUE(waitUntilRunning(first)) << first.readAllStandardError().toStdString();
    // SIGSTOP cannot be caught: the process stays alive with its files and socket open, but runs
    // no code that could answer. The same pid is used to wake it again.
    const auto pid = static_cast<pid_t>(first.processId());
    ::kill(pid, SIGSTOP);
    QProcess& later = start();
    // The result is kept and not asserted at once, so that SIGCONT is sent whatever came of the
    // wait. The 60 seconds only bound a hang; how long the launch really took is not measured.
    const bool ended = later.waitForFinished(60000);
    ::kill(pid, SIGCONT);
    ASSERT_TRUE(ended) << "the launch waited on the stopped clock";
    EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(later.exitCode(), notTheClock);
    EXPECT_TRUE(later.readAllStandardError().contains("Quellora is already running but did not answer."));
    // The clock, going on, takes the next launch.
    EXPECT_TRUE(answersALaunch(first));
}

TEST_F(ProgramProcessTest, QuitEndsTheRunningClockAndSaysSoWhenThereIsNone)
{
    // Has to come before any clock is started, as the same home is used for the second half of the
    // test.
    QProcess& none = start({QStringLiteral("--quit")}, false);
    ASSERT_TRUE(none.waitForFinished(30000));
    // Having nothing to quit counts as success: the code is 0, and standard error holds exactly
    // this one line.
    EXPECT_EQ(none.exitCode(), 0);
    EXPECT_EQ(none.readAllStandardError(), QByteArray("Quellora is not running.\n"));
    EXPECT_FALSE(QFile::exists(stateFile())) << "no clock was started";

    QProcess& clock = start();
    ASSERT_TRUE(waitUntilRunning(clock)) << clock.readAllStandardError().toStdString();
    // Removed only once the clock is up, since waitUntilRunning needs the file. What is found at
    // the end was therefore written after this point.
    QFile::remove(stateFile()); // the one the end writes
    // From a terminal without display variables, as on sway.
    QProcess& quit = start({QStringLiteral("--quit")}, false);
    ASSERT_TRUE(quit.waitForFinished(30000));
    EXPECT_EQ(quit.exitCode(), 0) << quit.readAllStandardError().toStdString();
    // The clock is waited for by itself; the end of the --quit process is not taken as proof that
    // the clock has ended.
    ASSERT_TRUE(clock.waitForFinished(30000));
    EXPECT_EQ(clock.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(clock.exitCode(), 0);
    EXPECT_TRUE(QFileInfo(stateFile()).isFile()) << "the state is written as the clock ends";
}

TEST_F(ProgramProcessTest, ModeFlagsNeverHandOff)
{
    QProcess& first = start();
    ASSERT_TRUE(waitUntilRunning(first));

    // The self-test runs its own report beside the running clock.
    QProcess& selfTest = start({QStringLiteral("--selftest")});
    ASSERT_TRUE(selfTest.waitForFinished(120000));
    // The report ends in a newline, so the split leaves an empty last part and the summary is the
    // one before it. "check\nAll checks passed.\n" gives three parts, with the summary at index 3
    // - 2 = 1. A size of at least 3 thus means at least one line above the summary.
    const QStringList report = QString::fromUtf8(selfTest.readAllStandardOutput()).split(QLatin1Char('\n'));
    ASSERT_GE(report.size(), 3);
    const QString summary = report.at(report.size() - 2);
    // Either summary will do, since single checks may fail on a test machine; what counts is that
    // the self-test reported for itself.
    EXPECT_TRUE(summary == QStringLiteral("All checks passed.")
                || summary.endsWith(QStringLiteral(" check(s) failed.")))
        << summary.toStdString();

    // The evolution's modes answer for themselves, here refusing a stage.
    for (const char* flag : {"--render-evolution", "--preview-evolution"}) {
        // A launch that handed off would end with 0, so the exit code 1 and the message show that
        // the mode handled its own arguments.
        QProcess& mode = start({QString::fromLatin1(flag), QStringLiteral("--from"), QStringLiteral("9")});
        ASSERT_TRUE(mode.waitForFinished(10000)) << flag;
        EXPECT_EQ(mode.exitCode(), 1) << flag;
        EXPECT_TRUE(mode.readAllStandardOutput().contains("\"--from\" 9 is not a stage")) << flag;
    }
    // The mission preview opens its own window beside the running clock.
    QProcess& preview = start({QStringLiteral("--preview-mission"), QStringLiteral("tap")});
    QElapsedTimer waited;
    waited.start();
    QByteArray said;
    // Output can arrive in pieces, so it is gathered until a whole line is there, the preview has
    // ended or 10 seconds have passed. The short waits also let QProcess notice an exit.
    while (!said.contains("\n") && preview.state() == QProcess::Running && waited.elapsed() < 10000) {
        preview.waitForReadyRead(100);
        said += preview.readAllStandardOutput();
    }
    EXPECT_TRUE(said.startsWith("window ")) << said.toStdString() << preview.readAllStandardError().toStdString();
    EXPECT_EQ(preview.state(), QProcess::Running);
    // The preview is expected to be still running here, so it is killed, and how it ended is not
    // checked.
    preview.kill();
    preview.waitForFinished(10000);
    QProcess& hud =
        start({QStringLiteral("--preview-hardcore-check"), QStringLiteral("--seconds"), QStringLiteral("1")});
    // Unlike the mission preview, this one was given one second and has to end by itself.
    ASSERT_TRUE(hud.waitForFinished(20000));
    EXPECT_EQ(hud.exitCode(), 0);
    EXPECT_TRUE(hud.readAllStandardOutput().startsWith("HUD frame ("));
    // The day's update check, as the running clock starts it: no display, and
    // the feed's answer on its output only when one came (here, most likely
    // none: the test machine does not reach the maker's site).
    QProcess& feedCheck = start({QStringLiteral("--check-update-feed")}, false);
    ASSERT_TRUE(feedCheck.waitForFinished(60000));
    EXPECT_EQ(feedCheck.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(feedCheck.exitCode() == 0 || feedCheck.exitCode() == 1) << feedCheck.exitCode();
    // A failed check must print nothing, so that whoever reads the output cannot take part of an
    // answer for a whole one. With code 0 the output is left unchecked.
    if (feedCheck.exitCode() == 1) {
        EXPECT_TRUE(feedCheck.readAllStandardOutput().isEmpty());
    }
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(ProgramProcessTest, SigtermLeavesACompleteStateFile)
{
    QProcess& first = start();
    ASSERT_TRUE(waitUntilRunning(first));
    QFile::remove(stateFile()); // whatever is there now was written at the end
    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(10000));
    // A process that SIGTERM itself had ended would show as CrashExit. NormalExit with code 0
    // means the program caught the signal and left by its own way out.
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);

    QFile file(stateFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A JSON object that was cut short does not parse, so NoError shows that the file was written
    // to its end.
    QJsonParseError error{};
    const auto document = QJsonDocument::fromJson(file.readAll(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_TRUE(document.object().contains(QStringLiteral("settings")));
}

TEST_F(ProgramProcessTest, SpecialFilesWhereTheStateLivesNeitherHangTheProgramNorLoseItsSaves)
{
    // One special file placed in the state folder before the clock starts: `at` is its name there,
    // and `fifo` picks between the two kinds.
    struct Case {
        const char* name;
        const char* at;
        bool fifo; // else a link to nowhere
    };
    // Opening a FIFO normally blocks until its other end is opened too, which nothing here does.
    // The link's target lies in a folder that does not exist, so writing through it cannot create
    // the file either.
    const Case cases[] = {
        {"a FIFO as the state file", "state.json", true},
        {"a FIFO where a save's temporary was", "state.json.tmp", true},
        {"a dangling link where a save's temporary was", "state.json.tmp", false},
    };
    const QString folder = home.filePath(QStringLiteral("data/Dovrel"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder. Otherwise the state of the case before would
        // satisfy the wait, and a file it had kept aside would spoil the count below.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        const QByteArray special = QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(c.at));
        if (c.fifo)
            ASSERT_EQ(::mkfifo(special.constData(), 0600), 0);
        else
            ASSERT_EQ(::symlink("gone/away", special.constData()), 0);

        QProcess& clock = start();
        // In the first case this passes only once a regular file stands where the FIFO was. A
        // program that hung on the FIFO would let the timeout run out.
        ASSERT_TRUE(waitUntilRunning(clock)) << clock.readAllStandardError().toStdString();
        QFile::remove(stateFile()); // the one the end writes
        ::kill(static_cast<pid_t>(clock.processId()), SIGTERM);
        ASSERT_TRUE(clock.waitForFinished(10000));
        EXPECT_EQ(clock.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(clock.exitCode(), 0);
        QFile file(stateFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QJsonDocument::fromJson(file.readAll()).object().contains(QStringLiteral("settings")));
        if (QLatin1String(c.at) == QLatin1String("state.json")) {
            // QDir::Files alone leaves out FIFOs; QDir::System adds them, so the file is found
            // under its new name although it is still a FIFO.
            const QStringList kept =
                QDir(folder).entryList({QStringLiteral("state.json.unreadable-*")}, QDir::Files | QDir::System);
            EXPECT_EQ(kept.size(), 1) << "kept aside like an unreadable document";
        }
        // A socket file left here would make the next case's wait believe that its clock already
        // listens.
        QFile::remove(socketFile());
    }
}

TEST_F(ProgramProcessTest, AKilledInstanceDoesNotBlockTheNextLaunch)
{
    QProcess& first = start();
    ASSERT_TRUE(waitUntilRunning(first));
    first.kill(); // leaves its socket file behind
    ASSERT_TRUE(first.waitForFinished(5000));
    // The premise of the test: without the leftover socket, the next launch would have nothing in
    // its way.
    ASSERT_TRUE(QFile::exists(socketFile()));

    // The old socket is still there, so an old state file beside it would end the wait before the
    // new program had done anything. With the file gone, the wait depends on the new program's own
    // writing.
    QFile::remove(stateFile());
    QProcess& next = start();
    ASSERT_TRUE(waitUntilRunning(next)) << next.readAllStandardError().toStdString();
    EXPECT_EQ(next.state(), QProcess::Running);
}

TEST_F(ProgramProcessTest, WithoutADisplayAUserStartSaysSoAndFails)
{
    // "--Help" and "--help=1" are no flags: the program starts as usual.
    for (const QStringList& arguments :
         {QStringList{}, QStringList{QStringLiteral("--Help")}, QStringList{QStringLiteral("--help=1")}}) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        QProcess& process = start(arguments, false);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        // A refusal with its own exit code, by a normal exit: an abort would show as CrashExit
        // above.
        EXPECT_EQ(process.exitCode(), noDisplay);
        const QString said = QString::fromLocal8Bit(process.readAllStandardError());
        // Exactly one newline means one line of message; further lines, from a library for
        // instance, fail the test.
        EXPECT_EQ(said.count(QLatin1Char('\n')), 1) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("graphical session")));
    }
}

TEST_F(ProgramProcessTest, WithoutAnyScreenNothingAbortsAndTheHardcorePreviewRunsToItsExit)
{
    // The offscreen platform takes its screens from this file, and an empty list leaves it with
    // none. That differs from the test above, where there is no platform to start on at all.
    const QString config = home.filePath(QStringLiteral("no-screens.json"));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"screens": []})");
    file.close();
    // Replaces the plain "offscreen" of environment() for all three programs started below.
    extraEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);

    QProcess& clock = start();
    ASSERT_TRUE(waitUntilRunning(clock)) << clock.readAllStandardError().toStdString();
    // Started before the preview that is waited for, so that preview's whole run serves as the
    // time in which this one must not end.
    QProcess& mission = start({QStringLiteral("--preview-mission"), QStringLiteral("tap")});
    QProcess& hud =
        start({QStringLiteral("--preview-hardcore-check"), QStringLiteral("--progress"), QStringLiteral("1")});
    ASSERT_TRUE(hud.waitForFinished(60000));
    EXPECT_EQ(hud.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(hud.exitCode(), 0);
    EXPECT_FALSE(hud.readAllStandardOutput().contains("HUD frame")) << "no frame without a screen";
    EXPECT_FALSE(hud.readAllStandardError().contains("Cannot create window"));

    // Both waited for a screen the whole time the preview ran.
    EXPECT_EQ(mission.state(), QProcess::Running) << mission.readAllStandardError().toStdString();
    EXPECT_EQ(clock.state(), QProcess::Running) << clock.readAllStandardError().toStdString();
    ::kill(static_cast<pid_t>(clock.processId()), SIGTERM);
    // The clock has to end properly without ever having had a screen. The mission preview is left
    // for TearDown to kill.
    ASSERT_TRUE(clock.waitForFinished(10000));
    EXPECT_EQ(clock.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(clock.exitCode(), 0);
}

TEST_F(ProgramProcessTest, HelpAndVersionPrintAndEndWithoutStartingOrHandingOff)
{
    QProcess& running = start();
    ASSERT_TRUE(waitUntilRunning(running)) << running.readAllStandardError().toStdString();
    struct Case {
        QStringList arguments;
        bool withDisplay;
        // Only the start of the output is compared, so the test holds for any version number or
        // help text that follows.
        QByteArray begins;
    };
    const std::vector<Case> cases = {
        {{QStringLiteral("--help")}, false, "Usage: dovrel"},
        {{QStringLiteral("--version")}, false, "Quellora "},
        // Before the modes and the hand-off to the clock that runs.
        {{QStringLiteral("--selftest"), QStringLiteral("--help")}, true, "Usage: dovrel"},
        {{QStringLiteral("--version")}, true, "Quellora "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        QProcess& process = start(c.arguments, c.withDisplay);
        ASSERT_TRUE(process.waitForFinished(10000));
        // A hand-off ends with 0 as well, so this says little alone; the printed text below is
        // what shows that the flag was answered.
        EXPECT_EQ(process.exitCode(), 0);
        const QByteArray said = process.readAllStandardOutput();
        EXPECT_TRUE(said.startsWith(c.begins)) << said.toStdString();
        EXPECT_TRUE(said.endsWith("\n"));
        EXPECT_EQ(process.readAllStandardError(), QByteArray());
    }
    EXPECT_EQ(running.state(), QProcess::Running);
}

// A timer's start with no display waits for the user's service manager, a
// stand-in here that names what the file `named` holds and counts the
// questions, and comes up once a display is named there.
void expectATimerStartWaitsForADisplay(ProgramProcessTest& test, const QByteArray& namedWhileWaiting)
{
    const QString bin = test.home.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    const QString named = test.home.filePath(QStringLiteral("manager-environment"));
    const QString asked = test.home.filePath(QStringLiteral("asked"));
    // Written before the program starts, as the script's cat would fail on a file that is not
    // there.
    QFile waiting(named);
    ASSERT_TRUE(waiting.open(QIODevice::WriteOnly));
    waiting.write(namedWhileWaiting);
    waiting.close();
    QFile script(bin + QStringLiteral("/systemctl"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Answers only `--user show-environment` and fails for anything else. Each question adds one
    // empty line to the `asked` file, and the answer is whatever the `named` file holds at that
    // moment, so the test can change it while the program waits.
    script.write(QStringLiteral("#!/bin/sh\n"
                                "[ \"$1 $2\" = '--user show-environment' ] || exit 1\n"
                                "echo >>'%1'\n"
                                "exec cat '%2'\n")
                     .arg(asked, named)
                     .toLocal8Bit());
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The folder comes first, so this systemctl is found before a real one; the rest of the PATH
    // stays, as the script needs cat.
    test.extraEnvironment.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + qEnvironmentVariable("PATH"));

    QProcess& timer = test.start({QStringLiteral("--launch-agent")}, false);
    // Counts the newlines the script has added. Before the first question there is no file, which
    // counts as 0.
    const auto timesAsked = [&] {
        QFile file(asked);
        return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
    };
    // One question could be a single look at start-up; the second shows that the program asks
    // again after an answer without a display. An early exit also stops the wait, and the next
    // check reports it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return timesAsked() >= 2 || timer.state() != QProcess::Running; }, 30000));
    EXPECT_EQ(timer.state(), QProcess::Running) << timer.readAllStandardError().toStdString();
    EXPECT_FALSE(QFile::exists(test.socketFile())) << "nothing comes up before the display";

    QFile file(named);
    // WriteOnly empties the file first, so nothing named while waiting is left, such as the
    // wayland line of the second test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("HOME=/nowhere\nQT_QPA_PLATFORM=offscreen\n");
    file.close();
    ASSERT_TRUE(test.waitUntilRunning(timer, 30000)) << timer.readAllStandardError().toStdString();
}

TEST_F(ProgramProcessTest, ATimerStartWithoutADisplayWaitsUntilTheSessionNamesOne)
{
    // The empty text stands for a manager that names no variables yet. An ASSERT inside the helper
    // leaves only the helper, so nothing may follow this call that relies on its success.
    expectATimerStartWaitsForADisplay(*this, {});
}

TEST_F(ProgramProcessTest, ATimerStartWaitsAlsoWhenThePlatformIsChosenBeforeTheDisplayExists)
{
    // A Wayland session's environment.d sets the platform for every unit.
    extraEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    // Both the program's own environment and the manager name a platform here, but neither names a
    // display, so the platform alone must not end the wait. Later the manager's answer changes to
    // offscreen, and the program has to come up although it was started with wayland.
    expectATimerStartWaitsForADisplay(*this, "QT_QPA_PLATFORM=wayland\n");
}

} // namespace
} // namespace quellora::app
