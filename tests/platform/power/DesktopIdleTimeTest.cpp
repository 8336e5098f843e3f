/*
 * Checks where DesktopIdleTime gets its answer and in which order: Mutter's idle monitor, the
 * freedesktop screen saver, the Wayland compositor, then the X server. The fixture plays the two
 * bus services with mocks whose method bodies are short Python snippets, and skips when the bus is
 * absent or already has either service. Each test starts the sources it wants, asks for seconds
 * and compares. Mocks are locals of the test, so they end before TearDown waits for their names to
 * be free.
 */
#include "platform/power/DesktopIdleTime.h"

#include "DBusMock.h"
#include "TestCompositor.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <memory>

namespace quellora::platform {
namespace {

using testing::busDeadlineMs;
using testing::DBusMock;

const QString mutterService = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString mutterPath = QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core");
const QString screenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString screenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

// The desktop's idle sources as python3-dbusmock plays them on the test
// run's private session bus, which has neither of its own.
struct DesktopIdleTimeTest : ::testing::Test {
    QDBusConnection bus = QDBusConnection::sessionBus();

    void SetUp() override
    {
        if (!bus.isConnected())
            GTEST_SKIP() << "no session bus (scripts/test.sh starts one)";
        // A real service would answer in place of the mock, and the mock could not take the name.
        for (const QString& service : {mutterService, screenSaverService})
            if (bus.interface()->isServiceRegistered(service).value())
                GTEST_SKIP() << service.toStdString() << " runs on this bus: it is not the test run's private one";
    }

    // A mock's name outlives its process for a moment: the next mock, in
    // this test or the next, needs the name free.
    void TearDown() override { ASSERT_TRUE(namesAreFree()); }

    bool namesAreFree() const
    {
        // One wait covers both names, so they have to be free at the same moment and share one
        // deadline.
        return QTest::qWaitFor(
            [&] {
                return !bus.interface()->isServiceRegistered(mutterService).value()
                       && !bus.interface()->isServiceRegistered(screenSaverService).value();
            },
            busDeadlineMs);
    }

    // A Mutter idle monitor whose GetIdletime runs `code`; null (with the
    // test failed) when it cannot run.
    std::unique_ptr<DBusMock> startMutter(const QString& code)
    {
        // The caller owns the mock: its process runs for as long as the returned pointer is kept.
        auto mock = std::make_unique<DBusMock>(bus, mutterService, mutterPath);
        const QString interface = QStringLiteral("org.gnome.Mutter.IdleMonitor");
        if (const QString failed = mock->startBare(interface); !failed.isEmpty()) {
            ADD_FAILURE() << failed.toStdString();
            return nullptr;
        }
        // The reply is a "t", an unsigned 64-bit number; the snippet sets it through ret.
        if (!mock->addMethod(interface, QStringLiteral("GetIdletime"), QString(), QStringLiteral("t"), code)) {
            ADD_FAILURE() << "GetIdletime was not added";
            return nullptr;
        }
        return mock;
    }

    // Same contract as startMutter, but the reply is a "u", unsigned 32-bit, and the object path
    // can be chosen because the service is looked for on two of them.
    std::unique_ptr<DBusMock> startScreenSaver(const QString& code, const QString& path = screenSaverPath)
    {
        auto mock = std::make_unique<DBusMock>(bus, screenSaverService, path);
        if (const QString failed = mock->startBare(screenSaverService); !failed.isEmpty()) {
            ADD_FAILURE() << failed.toStdString();
            return nullptr;
        }
        if (!mock->addMethod(screenSaverService, QStringLiteral("GetSessionIdleTime"), QString(), QStringLiteral("u"),
                             code)) {
            ADD_FAILURE() << "GetSessionIdleTime was not added";
            return nullptr;
        }
        return mock;
    }
};

// 1500 ms have to come out as 1.5 although the unit passed is Seconds: that unit applies to the
// screen saver's number alone.
TEST_F(DesktopIdleTimeTest, MutterIsAskedFirstAndCountsMilliseconds)
{
    const auto mutter = startMutter(QStringLiteral("ret = 1500"));
    const auto screenSaver = startScreenSaver(QStringLiteral("ret = 90"));
    ASSERT_TRUE(mutter && screenSaver);

    const DesktopIdleTime idle(bus, ScreenSaverIdleUnit::Seconds);
    EXPECT_EQ(idle.seconds(), 1.5);
    // The right value could also come from asking both; the empty record shows that the screen
    // saver was left alone.
    EXPECT_TRUE(screenSaver->callsOf(QStringLiteral("GetSessionIdleTime")).empty());
}

TEST_F(DesktopIdleTimeTest, WithoutMutterTheScreenSaverAnswersInItsDesktopsUnitOnEitherPath)
{
    struct Case {
        QString path;
        ScreenSaverIdleUnit unit;
        double seconds;
    };
    // The mock says 90 each time: in seconds that stays 90.0, in milliseconds it is 90 / 1000 =
    // 0.09.
    for (const auto& [path, unit, expected] :
         {Case{screenSaverPath, ScreenSaverIdleUnit::Seconds, 90.0},
          Case{screenSaverPath, ScreenSaverIdleUnit::Milliseconds, 0.09},
          Case{QStringLiteral("/ScreenSaver"), ScreenSaverIdleUnit::Seconds, 90.0}}) {
        SCOPED_TRACE(path.toStdString());
        // Ends with each round, and its destructor waits for the name, so the next round can take
        // it again on another path.
        auto screenSaver = startScreenSaver(QStringLiteral("ret = 90"), path);
        ASSERT_TRUE(screenSaver);
        const DesktopIdleTime idle(bus, unit);
        EXPECT_EQ(idle.seconds(), expected);
    }
}

TEST_F(DesktopIdleTimeTest, WithNeitherThereIsNoAnswer)
{
    // Nor a display server, whatever session the tests run in.
    const DesktopIdleTime idle(bus, ScreenSaverIdleUnit::Seconds, QString(), QString());
    // Asked again and again, so that neither a first failure nor a remembered one turns into a
    // number.
    for (int call = 0; call < 50; ++call)
        ASSERT_EQ(idle.seconds(), std::nullopt);
}

TEST_F(DesktopIdleTimeTest, ASourceThatHangsCostsOneTimeoutAndNotOneForEveryQuestion)
{
    // Mutter holds the name but answers nothing for two seconds, far past
    // the half second the question may wait.
    const auto mutter = startMutter(QStringLiteral("import time\ntime.sleep(2)\nret = 1"));
    // The fallback whose 90 has to come back for every question, including the first, which waits
    // for Mutter in vain.
    const auto screenSaver = startScreenSaver(QStringLiteral("ret = 90"));
    ASSERT_TRUE(mutter && screenSaver);

    const DesktopIdleTime idle(bus, ScreenSaverIdleUnit::Seconds);
    QElapsedTimer elapsed;
    elapsed.start();
    for (int call = 0; call < 50; ++call)
        ASSERT_EQ(idle.seconds(), 90.0) << "question " << call;
    // A timeout on every question would take 25 s.
    EXPECT_LT(elapsed.elapsed(), 5000);
    // Exactly one call per question: the fast answers come from asking the screen saver each time,
    // not from repeating an old value.
    EXPECT_EQ(screenSaver->callsOf(QStringLiteral("GetSessionIdleTime")).size(), 50u);
}

TEST_F(DesktopIdleTimeTest, ASourceThatAppearsLaterIsFound)
{
    // The two empty strings leave out the X display and the Wayland socket; otherwise a server of
    // the surrounding session could answer and spoil the first expectation.
    const DesktopIdleTime idle(bus, ScreenSaverIdleUnit::Seconds, QString(), QString());
    ASSERT_EQ(idle.seconds(), std::nullopt);

    const auto screenSaver = startScreenSaver(QStringLiteral("ret = 90"));
    ASSERT_TRUE(screenSaver);
    // The idle object is older than the mock, so it has to notice the new service by itself. The
    // wait allows for that notice arriving through the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return idle.seconds() == 90.0; }, busDeadlineMs));

    // The screen saver keeps running, so a change from 90 to 1.5 can only mean that Mutter took
    // over.
    const auto mutter = startMutter(QStringLiteral("ret = 1500"));
    ASSERT_TRUE(mutter);
    EXPECT_TRUE(QTest::qWaitFor([&] { return idle.seconds() == 1.5; }, busDeadlineMs)) << "Mutter comes first again";
}

// A private X server for the tests of the last source; why it cannot run,
// or empty once it takes connections.
struct PrivateXServer {
    QProcess process;
    // Empty until start() succeeds, then a name such as ":7".
    QString display;

    QString start()
    {
        if (!QFile::exists(QStringLiteral("/usr/bin/Xvfb")))
            return QStringLiteral("Xvfb is not installed");
        // It writes the number of the display it took once it is ready.
        process.start(QStringLiteral("/usr/bin/Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                       QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                       QStringLiteral("320x240x24"), QStringLiteral("-noreset")});
        if (!process.waitForStarted(busDeadlineMs))
            return QStringLiteral("Xvfb did not start");
        // True only once a whole line is there, so the number cannot be read half written.
        if (!QTest::qWaitFor([&] { return process.canReadLine(); }, busDeadlineMs))
            return QStringLiteral("Xvfb took no display");
        // The server writes "7" and a line break, for example; trimmed and prefixed this becomes
        // ":7".
        display = QLatin1Char(':') + QString::fromLatin1(process.readLine().trimmed());
        return {};
    }

    ~PrivateXServer()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            process.waitForFinished(busDeadlineMs);
        }
    }
};

TEST_F(DesktopIdleTimeTest, WithNeitherOnTheBusTheXServerAnswers)
{
    // Declared before idle, so it is destroyed after it and the server outlives its client.
    PrivateXServer server;
    if (const QString skipped = server.start(); !skipped.isEmpty())
        GTEST_SKIP() << skipped.toStdString();

    const DesktopIdleTime idle(bus, ScreenSaverIdleUnit::Seconds, server.display);
    const auto first = idle.seconds();
    ASSERT_TRUE(first.has_value());
    // Nobody has touched this server since it started moments ago.
    EXPECT_GE(*first, 0.0);
    // A loose bound: it tells a count that began with this server from a wrong unit or a stray
    // large number, without failing on a slow machine.
    EXPECT_LT(*first, 60.0);
    const auto later = idle.seconds();
    ASSERT_TRUE(later.has_value());
    // Without input the idle time can only grow or stay the same between two questions.
    EXPECT_GE(*later, *first);

    const auto mutter = startMutter(QStringLiteral("ret = 1500"));
    ASSERT_TRUE(mutter);
    EXPECT_TRUE(QTest::qWaitFor([&] { return idle.seconds() == 1.5; }, busDeadlineMs)) << "the desktop comes first";
}

// Plasma's screen saver answers NotSupported on Wayland, sway and Hyprland
// have none: the compositor's idle notifications answer there.
TEST_F(DesktopIdleTimeTest, OnWaylandTheCompositorAnswersAfterTheBusAndBeforeTheXServer)
{
    testing::TestCompositor compositor(testing::TestCompositor::Kind::offeringIdleNotifications);
    ASSERT_FALSE(compositor.socketPath().isEmpty());
    PrivateXServer server;
    if (const QString skipped = server.start(); !skipped.isEmpty())
        GTEST_SKIP() << skipped.toStdString();
    const auto plasma = startScreenSaver(
        QStringLiteral("raise dbus.exceptions.DBusException('no', name='org.freedesktop.DBus.Error.NotSupported')"));
    ASSERT_TRUE(plasma);

    const DesktopIdleTime idle(bus, ScreenSaverIdleUnit::Milliseconds, server.display, compositor.socketPath());
    // The X server has been idle since it started: 0 is the compositor's word.
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle.seconds() == 0.0; }, busDeadlineMs));
    // The notification has to be open before sendIdled, or there would be no one to hear it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return compositor.openNotifications() == 1; }, busDeadlineMs));
    compositor.sendIdled();
    // An empty optional compares as less than any number, so a missing answer keeps the wait going
    // instead of ending it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return idle.seconds() >= 1.0; }, busDeadlineMs));

    // 250 ms become 0.25, a value below the second already reached, so it cannot be the
    // compositor's count.
    const auto mutter = startMutter(QStringLiteral("ret = 250"));
    ASSERT_TRUE(mutter);
    EXPECT_TRUE(QTest::qWaitFor([&] { return idle.seconds() == 0.25; }, busDeadlineMs)) << "the desktop comes first";
}

TEST(X11IdleTime, ADisplayThatCannotBeReachedOrIsNotNamedAnswersNothing)
{
    for (const QString& display : {QString(), QStringLiteral(":65000")}) {
        X11IdleTime idle(display);
        // Asked twice, because the second question meets an object whose first attempt has already
        // failed.
        EXPECT_EQ(idle.seconds(), std::nullopt) << display.toStdString();
        EXPECT_EQ(idle.seconds(), std::nullopt) << display.toStdString();
    }
}

} // namespace
} // namespace quellora::platform
