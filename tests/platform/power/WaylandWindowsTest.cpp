#include "TestCompositor.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>

namespace quellora::testing {
namespace {

using Kind = TestCompositor::Kind;

// Far longer than a Qt program takes to show a window on a loaded machine.
constexpr int windowDeadlineMs = 20000;

// The program's tray icon or ring window (tests/probes/WaylandWindowsProbe.cpp)
// on the test's own compositor, through Qt's Wayland platform.
class WindowsProbe {
public:
    WindowsProbe(const TestCompositor& compositor, const QString& mode, const QString& startupId = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "QT_QPA_PLATFORM", "QT_WAYLAND_SHELL_INTEGRATION", "XDG_ACTIVATION_TOKEN",
                                 "DESKTOP_STARTUP_ID"})
            environment.remove(QString::fromLatin1(name));
        if (!startupId.isEmpty())
            environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"), startupId);
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), compositor.socketPath());
        // No session bus: its tray icon must not show up for the tests that
        // watch the shared one for tray icons.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") + compositor.socketPath() + QStringLiteral("-no-bus"));
        environment.insert(QStringLiteral("QT_WAYLAND_DISABLE_WINDOWDECORATION"), QStringLiteral("1"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(WAYLAND_WINDOWS_PROBE), {mode});
        m_process.waitForStarted();
    }
    ~WindowsProbe()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    WindowsProbe(const WindowsProbe&) = delete;
    WindowsProbe& operator=(const WindowsProbe&) = delete;

    bool running() const { return m_process.state() == QProcess::Running; }

private:
    QProcess m_process;
};

std::vector<QString> titles(const std::vector<TestShell::Toplevel>& toplevels)
{
    std::vector<QString> titles;
    for (const TestShell::Toplevel& toplevel : toplevels)
        titles.push_back(toplevel.title);
    return titles;
}

// Where no popup can hang from a window of the program's own, a left click on
// the tray icon opens the main window, and the menu never becomes a window.
TEST(WaylandWindows, ALeftClickOnTheTrayIconOpensTheMainWindowNotTheMenuAsAWindow)
{
    TestCompositor compositor(Kind::showingWindows);
    ASSERT_FALSE(compositor.socketPath().isEmpty());
    WindowsProbe probe(compositor, QStringLiteral("tray-click"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto shown = compositor.toplevels();
            return !shown.empty() && !shown.front().commits.empty();
        },
        windowDeadlineMs))
        << "nothing was shown";
    EXPECT_TRUE(probe.running());
    EXPECT_EQ(titles(compositor.toplevels()), std::vector<QString>{QStringLiteral("Quellora main window")});
    EXPECT_EQ(compositor.popups(), 0);
}

// A second launch's token goes with the request that brings the running
// window forward: without it a compositor that keeps focus from being stolen
// leaves the window where it is.
// GNOME Shell 43 gives a program it launches only DESKTOP_STARTUP_ID, and
// takes that id as the activation token: a later launch's, and the first
// window's own at the program's start.
TEST(WaylandWindows, AWindowBroughtForwardForALaunchAsksWithThatLaunchsToken)
{
    struct Case {
        const char* mode;
        const char* startupId; // the probe's own launch's
        const char* token;
    };
    const Case cases[] = {
        {"launch-activation", "", "token-of-the-second-launch"},
        {"launch-startup-id", "", "startup-id-of-the-second-launch"},
        {"first-window", "gnome-shell/Quellora/2-1-host_TIME77", "gnome-shell/Quellora/2-1-host_TIME77"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.mode);
        TestCompositor compositor(Kind::showingWindows);
        ASSERT_FALSE(compositor.socketPath().isEmpty());
        WindowsProbe probe(compositor, QString::fromLatin1(test.mode), QString::fromLatin1(test.startupId));
        std::vector<QString> tokens;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto shown = compositor.toplevels();
                tokens = shown.empty() ? std::vector<QString>{} : shown.front().activationTokens;
                return !tokens.empty();
            },
            windowDeadlineMs))
            << "no activation was asked for";
        EXPECT_TRUE(probe.running());
        EXPECT_EQ(tokens, std::vector<QString>{QString::fromLatin1(test.token)});
    }
}

// A ring window is painted whole once it is full screen, even at the size it
// already had, and again at every new size, although only a small square on
// it changes by itself.
TEST(WaylandWindows, ARingWindowIsPaintedWholeWhenItGoesFullScreenAndWhenItsSizeChanges)
{
    TestCompositor compositor(Kind::showingWindows);
    ASSERT_FALSE(compositor.socketPath().isEmpty());
    WindowsProbe probe(compositor, QStringLiteral("ring-cover"));
    const auto commits = [&] {
        const auto shown = compositor.toplevels();
        return shown.empty() ? std::vector<TestShell::Commit>{} : shown.front().commits;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !commits().empty(); }, windowDeadlineMs)) << "nothing was shown";
    EXPECT_TRUE(compositor.toplevels().front().askedFullScreen);

    const auto paintedWholeAt = [&](QSize size, bool fullScreen) {
        const std::size_t before = commits().size();
        compositor.configureToplevels(size, fullScreen);
        return QTest::qWaitFor(
            [&] {
                const auto all = commits();
                for (std::size_t at = before; at < all.size(); ++at)
                    if (all[at].size == size && (QRegion(QRect(QPoint(), size)) - all[at].damage).isEmpty())
                        return true;
                return false;
            },
            windowDeadlineMs);
    };
    // Going full screen at the size it already had is left to the offscreen
    // test: here the window's first whole paint may come before or after that
    // configure, so the step could neither fail for certain nor pass for sure.
    EXPECT_TRUE(paintedWholeAt(QSize(1024, 640), true)) << "a new size";
}

// A ring window holds the compositor's idle inhibitor on its own surface,
// asked for on Qt's connection, where the compositor offers one.
TEST(WaylandWindows, ARingWindowHoldsTheCompositorsIdleInhibitorOnItsSurface)
{
    TestCompositor compositor(Kind::showingWindows);
    ASSERT_FALSE(compositor.socketPath().isEmpty());
    WindowsProbe probe(compositor, QStringLiteral("ring-inhibit"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto shown = compositor.toplevels();
            return !shown.empty() && shown.front().idleInhibitors > 0;
        },
        windowDeadlineMs))
        << "the ring window holds no idle inhibitor";
    EXPECT_TRUE(probe.running());
    EXPECT_EQ(compositor.toplevels().size(), 1u);
    EXPECT_EQ(compositor.toplevels().front().idleInhibitors, 1);
}

// A ring window the compositor takes out of full screen asks for it again,
// and one it no longer draws (sway's scratchpad, another workspace) comes
// back as a new window asking for full screen, each within the front tick.
TEST(WaylandWindows, ARingWindowOutOfFullScreenAsksAgainAndOneNoLongerDrawnComesBack)
{
    TestCompositor compositor(Kind::showingWindows);
    ASSERT_FALSE(compositor.socketPath().isEmpty());
    WindowsProbe probe(compositor, QStringLiteral("ring-kept-shown"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto shown = compositor.toplevels();
            return shown.size() == 1 && shown.front().commits.size() > 1;
        },
        windowDeadlineMs))
        << "the ring window was not shown";
    const int asks = compositor.toplevels().front().fullScreenAsks;
    EXPECT_GE(asks, 1);

    compositor.configureToplevels(QSize(640, 800), false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return compositor.toplevels().front().fullScreenAsks > asks; }, windowDeadlineMs))
        << "full screen was not asked for again";

    compositor.hideToplevels();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const auto shown = compositor.toplevels();
            return shown.size() == 2 && shown.back().askedFullScreen && !shown.back().commits.empty();
        },
        windowDeadlineMs))
        << "no new ring window came";
    EXPECT_TRUE(probe.running());
}

// A ring window the compositor never shows (it never configures it, so it is
// never drawn) is followed by a new one asking for full screen, which is drawn,
// at the front tick a second later; the first one goes.
TEST(WaylandWindows, ARingWindowNeverShownIsFollowedByANewOneThatIsDrawn)
{
    TestCompositor compositor(Kind::showingWindows);
    ASSERT_FALSE(compositor.socketPath().isEmpty());
    compositor.leaveNextToplevelUnconfigured();
    WindowsProbe probe(compositor, QStringLiteral("ring-kept-shown"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto shown = compositor.toplevels();
            return shown.size() == 2 && shown.back().askedFullScreen && !shown.back().commits.empty()
                   && !shown.front().open;
        },
        windowDeadlineMs))
        << "no new ring window was drawn in place of the one never shown";
    EXPECT_TRUE(compositor.toplevels().front().commits.empty());
    EXPECT_TRUE(probe.running());
}

// The compositor's close (sway's kill binding) is refused by a ring window
// and by the wake-up check's panel alike: each stays while its ring or check
// goes on.
TEST(WaylandWindows, ARingWindowAndTheWakeUpCheckPanelRefuseTheCompositorsClose)
{
    for (const QString& mode : {QStringLiteral("ring-kept-shown"), QStringLiteral("check-panel")}) {
        TestCompositor compositor(Kind::showingWindows);
        ASSERT_FALSE(compositor.socketPath().isEmpty());
        WindowsProbe probe(compositor, mode);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto shown = compositor.toplevels();
                return shown.size() == 1 && !shown.front().commits.empty();
            },
            windowDeadlineMs))
            << mode.toStdString() << ": nothing was shown";
        compositor.closeToplevels();
        ASSERT_TRUE(compositor.clientCaughtUp(windowDeadlineMs)) << mode.toStdString();
        const auto shown = compositor.toplevels();
        ASSERT_EQ(shown.size(), 1u) << mode.toStdString();
        EXPECT_TRUE(shown.front().open) << mode.toStdString() << ": closed";
        EXPECT_TRUE(probe.running());
    }
}

} // namespace
} // namespace quellora::testing
