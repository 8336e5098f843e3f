/*
 * Checks which desktop service DisplayWake asks to light the display, and what it logs when none
 * is there or one refuses. The fixture mocks one service at a time on the private bus and captures
 * the log. A wake is answered later, so each test calls wake(), waits in settled() until
 * isWaking() is false, and only then looks at the recorded calls and log lines.
 */
#include "platform/power/DisplayWake.h"

#include "DBusMock.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTest>

namespace quellora::platform {
namespace {

using testing::busDeadlineMs;
using testing::DBusMock;

// One service's wake call as the mock has to offer it. The service name also serves as the
// interface name, and an empty inSignature means a method without arguments.
struct WakeService {
    const char* service;
    const char* path;
    const char* method;
    const char* inSignature;
};

// What each desktop offers: the freedesktop screen saver (KDE, XFCE and
// others), GNOME Shell's own, KDE's power daemon.
const WakeService freedesktopScreenSaverWake{"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                             "SimulateUserActivity", ""};
const WakeService gnomeScreenSaverWake{"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", "SetActive", "b"};
const WakeService powerDevilWake{"org.kde.Solid.PowerManagement", "/org/kde/Solid/PowerManagement", "wakeup", ""};

// The display wake against mocks of the desktops' services on the test
// run's private session bus, which has none of its own. No X display: the
// tests run offscreen.
struct DisplayWakeTest : ::testing::Test {
    QDBusConnection bus = QDBusConnection::sessionBus();
    testing::LogCapture log;

    void SetUp() override
    {
        if (!bus.isConnected())
            GTEST_SKIP() << "no session bus (scripts/test.sh starts one)";
        for (const WakeService& offered : {freedesktopScreenSaverWake, gnomeScreenSaverWake, powerDevilWake})
            if (bus.interface()->isServiceRegistered(QString::fromLatin1(offered.service)).value())
                GTEST_SKIP() << offered.service << " runs on this bus: it is not the test run's private one";
    }

    // The mock of one service whose wake method runs `code`; null (with the
    // test failed) when it cannot run.
    std::unique_ptr<DBusMock> start(const WakeService& offered, const QString& code = {}) const
    {
        // Used for both the bus name and the interface, which are the same for all three services.
        const QString service = QString::fromLatin1(offered.service);
        auto mock = std::make_unique<DBusMock>(bus, service, QString::fromLatin1(offered.path));
        const QString failure = mock->startBare(service);
        if (!failure.isEmpty()) {
            ADD_FAILURE() << failure.toStdString();
            return nullptr;
        }
        // The empty string after the input signature means no return value. With empty code the
        // method just succeeds, and code that raises makes it answer with an error.
        if (!mock->addMethod(service, QString::fromLatin1(offered.method), QString::fromLatin1(offered.inSignature),
                             QString(), code)) {
            ADD_FAILURE() << "no method on the mock of " << offered.service;
            return nullptr;
        }
        return mock;
    }

    // Every answer to the wakes so far has come.
    bool settled(const DisplayWake& wake) const
    {
        // The answers arrive through the event loop, which qWaitFor keeps running; a plain sleep
        // would never see them.
        return QTest::qWaitFor([&] { return !wake.isWaking(); }, busDeadlineMs);
    }
};

TEST_F(DisplayWakeTest, EachDesktopsOwnServiceIsAskedToWakeTheDisplay)
{
    for (const WakeService& offered : {freedesktopScreenSaverWake, gnomeScreenSaverWake, powerDevilWake}) {
        SCOPED_TRACE(offered.service);
        // Destroyed at the end of each round, which frees the name, so each service is tested as
        // the only one on the bus.
        const auto mock = start(offered);
        ASSERT_TRUE(mock);
        DisplayWake wake(bus, QString());
        wake.wake();
        ASSERT_TRUE(settled(wake));
        const auto calls = mock->callsOf(QString::fromLatin1(offered.method));
        ASSERT_EQ(calls.size(), 1u);
        // Compares addresses, not text: the copies in the loop keep the pointer of the original
        // entry, so this holds for GNOME's alone. Its SetActive takes a boolean, and false is what
        // ends the screen saver.
        if (offered.method == gnomeScreenSaverWake.method) {
            ASSERT_EQ(calls[0].size(), 1);
            EXPECT_EQ(calls[0][0].toBool(), false) << "the screen saver ends";
        }
        // The front() is evaluated only if the expectation fails, when there is a line to show.
        // The log belongs to the whole test, so a line from an earlier round would show up here
        // too.
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    }
}

TEST_F(DisplayWakeTest, ADesktopWithNoneOfThemIsToldOnceAndAFailingServiceOnceItself)
{
    {
        DisplayWake wake(bus, QString());
        // Three rings with one line expected: the message must not repeat at each ring.
        for (int ring = 0; ring < 3; ++ring) {
            wake.wake();
            ASSERT_TRUE(settled(wake));
        }
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0], "Dovrel: nothing on this desktop wakes the display (no org.freedesktop.ScreenSaver, "
                                "org.gnome.ScreenSaver, org.kde.Solid.PowerManagement or X11 display); a ring relies "
                                "on its sound.");
    }
    // The capture outlives the first DisplayWake; without this its line would be counted with
    // those of the second.
    log.lines.clear();

    const auto gnome = start(gnomeScreenSaverWake, QStringLiteral("raise dbus.exceptions.DBusException('locked down', "
                                                                  "name='org.freedesktop.DBus.Error.AccessDenied')"));
    ASSERT_TRUE(gnome);
    // A fresh object, so nothing it has already reported can hide the line expected below.
    DisplayWake wake(bus, QString());
    for (int ring = 0; ring < 3; ++ring) {
        wake.wake();
        ASSERT_TRUE(settled(wake));
    }
    // Only the logging is limited to once: a refusal does not stop the service from being asked
    // again, so 3 rings make 3 calls and 1 line.
    EXPECT_EQ(gnome->callsOf(QStringLiteral("SetActive")).size(), 3u) << "asked at every ring";
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "Dovrel: waking the display through org.gnome.ScreenSaver \u2014 locked down");
}

} // namespace
} // namespace quellora::platform
