// The wake-up check's panel destroyed (xdotool windowclose) or unmapped by
// another client while the check runs comes back as a window of its own at
// the same place, on a real X server, through the program's check preview.
#include "support/TempDir.h"
#include "support/qt/OwnXServer.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>

namespace {

using quellora::testing::OwnXServer;
using quellora::testing::runOnDisplay;

// Runs the program's check preview on a private X server, has xdotool close and then unmap its
// panel, and expects a visible window with the same geometry after each. SetUp must have made the
// server before the preview starts or a window is looked up, as both ask it for the display.
// viewablePanel polls for a single window id, and geometryOf turns that id into text comparable
// between windows. The limit bounds one wait, not the whole test.
constexpr int deadlineMs = 30000;

class HardcorePreviewPanelTakenAway : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        m_server = std::make_unique<OwnXServer>();
        ASSERT_FALSE(m_server->display().isEmpty()) << "Xvfb did not start";
    }

    void TearDown() override
    {
        // Also runs after a skip, when no process was started and both calls return at once.
        // Otherwise the wait reaps the program while its X server is still up.
        m_program.kill();
        m_program.waitForFinished(deadlineMs);
    }

    void startPreview()
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        // The private display, the xcb platform and the removed Wayland variable together keep the
        // panel off the desktop the tests are run from.
        environment.insert(QStringLiteral("DISPLAY"), display());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(m_data.path().string()));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        m_program.setProcessEnvironment(environment);
        m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Long enough to outlast the test: it is ended by the test.
        m_program.start(QStringLiteral(DOVREL_PROGRAM), {QStringLiteral("--preview-hardcore-check"),
                                                         QStringLiteral("--seconds"), QStringLiteral("600")});
        m_program.waitForStarted(deadlineMs);
    }

    QString display() const { return QString::fromLatin1(m_server->display()); }

    // The program's one viewable window, the panel, once there is one; empty
    // at the deadline.
    QString viewablePanel()
    {
        QDeadlineTimer deadline(deadlineMs);
        while (!deadline.hasExpired() && m_program.state() == QProcess::Running) {
            const QString found = runOnDisplay(QStringLiteral("xdotool"),
                                               {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                QStringLiteral("--pid"), QString::number(m_program.processId())},
                                               display());
            // A line break means several ids, as in "123\n456": that is not one panel yet, so the
            // search goes on.
            if (!found.isEmpty() && !found.contains(QLatin1Char('\n')))
                return found;
            // A pause of up to 100 ms that ends early when the program exits. It also lets
            // QProcess notice that exit, since no event loop runs here.
            m_program.waitForFinished(100);
        }
        return {};
    }

    QString geometryOf(const QString& window)
    {
        // The first line holds the window id, which differs for a rebuilt window; what follows is
        // position and size.
        return runOnDisplay(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), window}, display())
            .section(QLatin1Char('\n'), 1);
    }

    quellora::testing::TempDir m_data;
    std::unique_ptr<OwnXServer> m_server;
    QProcess m_program;
};

TEST_F(HardcorePreviewPanelTakenAway, ComesBackWhenDestroyedOrUnmappedByAnotherClient)
{
    startPreview();
    QString panel = viewablePanel();
    ASSERT_FALSE(panel.isEmpty()) << "no panel appeared";
    const QString geometry = geometryOf(panel);
    ASSERT_FALSE(geometry.isEmpty());

    for (const QString& takeAway : {QStringLiteral("windowclose"), QStringLiteral("windowunmap")}) {
        SCOPED_TRACE(takeAway.toStdString());
        QProcess xdotool;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display());
        xdotool.setProcessEnvironment(environment);
        xdotool.start(QStringLiteral("xdotool"), {takeAway, panel});
        ASSERT_TRUE(xdotool.waitForFinished(deadlineMs) && xdotool.exitCode() == 0);
        const QString again = viewablePanel();
        ASSERT_FALSE(again.isEmpty()) << "the panel did not come back";
        EXPECT_EQ(geometryOf(again), geometry) << "it came back elsewhere";
        // The second round must act on the window that came back, as the first one was destroyed.
        panel = again;
    }
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

} // namespace
