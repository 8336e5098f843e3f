// The real dovrel program's evolution preview on an X server of the test's
// own (Xvfb): a window over the whole screen that Escape ends at once.
#include "XvfbProgramFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {


using quellora::testing::runOnDisplay;

// The program is started anew for each test, and its window is then watched and driven from
// outside through xdotool.
struct EvolutionPreviewXvfbTest : XvfbProgramFixture {
    std::unique_ptr<QProcess> startPreview(const QStringList& arguments)
    {
        return startProgram(QStringList{QStringLiteral("--preview-evolution")} + arguments);
    }

    // The preview's window once it is mapped, or nothing.
    QString waitForWindow(QProcess& preview)
    {
        // Holds the answer of the latest search, so it is still there when the wait ends, by
        // success or by timeout.
        QString found;
        (void)QTest::qWaitFor(
            [&] {
                found = runOnDisplay(xdotool,
                                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                      QStringLiteral("--name"), QStringLiteral("^Quellora$")},
                                     display);
                // An ended program also stops the wait. A start that fails is then reported at
                // once rather than after 20 seconds, and the empty result makes the caller print
                // what the program said.
                return !found.isEmpty() || preview.state() != QProcess::Running;
            },
            20000);
        // The search prints one window id a line, and the calls that follow need exactly one.
        // Empty output stays empty.
        return found.section(QLatin1Char('\n'), 0, 0);
    }
};

TEST_F(EvolutionPreviewXvfbTest, CoversTheScreenAndEscapeEndsItAtOnce)
{
    auto preview = startPreview({QStringLiteral("--from"), QStringLiteral("6"), QStringLiteral("--to"),
                                 QStringLiteral("7")});
    const QString window = waitForWindow(*preview);
    ASSERT_FALSE(window.isEmpty()) << whatWasSaid(*preview);

    const QString geometry =
        runOnDisplay(xdotool, {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}, display);
    // Each line is NAME=value, so "WIDTH=1280" is stored as 1280 under "WIDTH". A name that never
    // came reads as 0 and fails the checks below.
    QMap<QString, int> box;
    for (const QString& line : geometry.split(QLatin1Char('\n')))
        box[line.section(QLatin1Char('='), 0, 0)] = line.section(QLatin1Char('='), 1).toInt();
    EXPECT_EQ(box.value(QStringLiteral("WIDTH")), 1280) << geometry.toStdString();
    EXPECT_EQ(box.value(QStringLiteral("HEIGHT")), 800) << geometry.toStdString();

    // Well before the scene's end.
    EXPECT_EQ(preview->state(), QProcess::Running);
    // The Escape below names no window and goes to whichever has the focus, so the focus has to
    // have arrived first.
    runOnDisplay(xdotool, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}, display);
    runOnDisplay(xdotool, {QStringLiteral("key"), QStringLiteral("Escape")}, display);
    ASSERT_TRUE(preview->waitForFinished(8000));
    EXPECT_EQ(preview->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(preview->exitCode(), 0);
    EXPECT_TRUE(preview->readAllStandardOutput().isEmpty());
}

} // namespace
