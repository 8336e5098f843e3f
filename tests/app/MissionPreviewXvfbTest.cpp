// The real dovrel program's mission preview on an X server of the test's own
// (Xvfb), driven with xdotool the way a user would.
#include "XvfbProgramFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The folder is a string literal supplied by the build and joined to the rest of the path at
// compile time.
const QString stateFixture = QStringLiteral(QUELLORA_FIXTURES_DIR "/state/good/full.json");

// Reads from `process` until a whole line starting with `prefix` arrives.
QString waitForLine(QProcess& process, QByteArray& buffer, const QByteArray& prefix, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < timeoutMs) {
        // The buffer belongs to the caller and is never shortened, so a line that arrived together
        // with an earlier one is still found by a later call. Asking again for the same prefix
        // returns the same first line.
        for (const QByteArray& line : buffer.split('\n')) {
            // The split also yields the unfinished piece at the end. Requiring the line break
            // keeps half a line, such as a window id cut after two digits, from being returned.
            if (line.startsWith(prefix) && buffer.contains(line + '\n'))
                return QString::fromUtf8(line);
        }
        // An ended program stops the wait only once its output has been read, so a last line
        // printed just before the exit is not lost.
        if (process.state() == QProcess::NotRunning && process.bytesAvailable() == 0)
            break;
        // Short waits let the loop look again at the time limit and at whether the program still
        // runs.
        process.waitForReadyRead(100);
        buffer += process.readAllStandardOutput();
    }
    return {};
}

using quellora::testing::runOnDisplay;

// Each test begins with a copy of a filled state file in the program's data folder, and the bytes
// are kept so that the test can show afterwards that the preview left them unchanged.
struct MissionPreviewXvfbTest : XvfbProgramFixture {
    QByteArray stateBefore;

    void SetUp() override
    {
        XvfbProgramFixture::SetUp();
        // A skip or a fatal failure in the base SetUp() returns only from that function, so it has
        // to be asked for here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        QFile fixture(stateFixture);
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        stateBefore = fixture.readAll();
        QFile state(stateFile());
        // Opening a file does not create its folder, so data/Dovrel has to be there by now.
        ASSERT_TRUE(state.open(QIODevice::WriteOnly));
        state.write(stateBefore);
    }

    QString stateFile() const { return home.filePath(QStringLiteral("data/Dovrel/state.json")); }

    std::unique_ptr<QProcess> startPreview(const QStringList& arguments)
    {
        return startProgram(QStringList{QStringLiteral("--preview-mission")} + arguments);
    }

    static void stop(QProcess& process)
    {
        // A program that has already ended needs nothing. One that still runs is killed and waited
        // for, so it is gone before its QProcess is destroyed.
        if (process.state() == QProcess::NotRunning)
            return;
        process.kill();
        process.waitForFinished(5000);
    }
};

TEST_F(MissionPreviewXvfbTest, TapSolvedWithTheMousePrintsSolvedAndLeavesTheStateAlone)
{
    auto preview = startPreview({QStringLiteral("tap"), QStringLiteral("--difficulty"), QStringLiteral("1")});
    QByteArray said;
    const QString windowLine = waitForLine(*preview, said, "window ", 20000);
    ASSERT_FALSE(windowLine.isEmpty()) << said.toStdString() << whatWasSaid(*preview);
    // The prefix "window " is seven characters long; what remains is the id that xdotool takes.
    const QString window = windowLine.mid(7);
    EXPECT_EQ(runOnDisplay(xdotool, {QStringLiteral("getwindowname"), window}, display),
              QStringLiteral("Tap to Stop \u00B7 preview"));

    // Escape does nothing.
    runOnDisplay(xdotool, {QStringLiteral("key"), QStringLiteral("--window"), window, QStringLiteral("Escape")},
                 display);
    // Here false is the good result: the program is still running after half a second.
    EXPECT_FALSE(preview->waitForFinished(500));

    // The round button fills the middle of the card, which sits in the
    // middle of the full-screen window.
    const QString geometry =
        runOnDisplay(xdotool, {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}, display);
    // "X=0", "Y=0", "WIDTH=1280", "HEIGHT=800", one a line.
    QMap<QString, int> box;
    for (const QString& line : geometry.split(QLatin1Char('\n')))
        box[line.section(QLatin1Char('='), 0, 0)] = line.section(QLatin1Char('='), 1).toInt();
    const int x = box.value(QStringLiteral("X"));
    const int y = box.value(QStringLiteral("Y"));
    const int width = box.value(QStringLiteral("WIDTH"));
    const int height = box.value(QStringLiteral("HEIGHT"));
    // A name missing from the answer reads as 0, so a failed query stops here instead of sending
    // the click to a wrong place.
    ASSERT_GT(width, 400) << geometry.toStdString();
    const QString clickX = QString::number(x + width / 2);
    // The click lands a little below the centre: a window of 1280 by 800 at 0,0 gives 640,420.
    const QString clickY = QString::number(y + height / 2 + 20);
    runOnDisplay(xdotool,
                 {QStringLiteral("mousemove"), QStringLiteral("--sync"), clickX, clickY, QStringLiteral("click"),
                  QStringLiteral("1")},
                 display);

    const QString solved = waitForLine(*preview, said, "SOLVED", 20000);
    EXPECT_EQ(solved, QStringLiteral("SOLVED")) << said.toStdString();
    ASSERT_TRUE(preview->waitForFinished(20000));
    EXPECT_EQ(preview->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(preview->exitCode(), 0);
    // The program has ended, so this adds the last of its output. Counting only now also catches a
    // second SOLVED printed after the first.
    said += preview->readAllStandardOutput();
    EXPECT_EQ(said.count("SOLVED"), 1) << said.toStdString();

    QFile state(stateFile());
    ASSERT_TRUE(state.open(QIODevice::ReadOnly));
    EXPECT_EQ(state.readAll(), stateBefore) << "a preview never writes the state file";
    // The state file has to be the only entry, so a temporary or lock file left beside it fails
    // the test as well.
    EXPECT_EQ(QDir(home.filePath(QStringLiteral("data/Dovrel"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("state.json")});
}

// Difficulty 1 asks two sums of digits 1 to 9. Without reading the screen,
// every answer from 2 to 18 is tried on a cleared entry, three times over:
// each problem is solved at the latest when its own answer comes round.
TEST_F(MissionPreviewXvfbTest, MathSolvedFromTheKeyboardPrintsSolvedOnce)
{
    auto preview = startPreview({QStringLiteral("math"), QStringLiteral("--difficulty"), QStringLiteral("1")});
    QByteArray said;
    const QString windowLine = waitForLine(*preview, said, "window ", 20000);
    ASSERT_FALSE(windowLine.isEmpty()) << whatWasSaid(*preview);
    const QString window = windowLine.mid(7);
    EXPECT_EQ(runOnDisplay(xdotool, {QStringLiteral("getwindowname"), window}, display),
              QStringLiteral("Math \u00B7 preview"));
    // The keys below are sent without a window id and reach the one with the focus.
    runOnDisplay(xdotool, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}, display);

    QStringList keys{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("10")};
    // Two passes are enough for two problems. With answers 12 and then 4, the first pass solves 12
    // after 4 has gone by, and the second pass solves 4. The third is a reserve.
    for (int pass = 0; pass < 3; ++pass) {
        for (int answer = 2; answer <= 18; ++answer) {
            // Two deletions clear the longest entry, as no answer has more than two digits. No
            // Enter follows the digits, so the mission has to accept a right answer as soon as it
            // is typed.
            keys << QStringLiteral("BackSpace") << QStringLiteral("BackSpace");
            for (const QChar digit : QString::number(answer))
                keys << QString(digit);
        }
    }
    // One call sends all 180 keys, 60 a pass: eight answers of three keys and nine of four.
    runOnDisplay(xdotool, keys, display);

    EXPECT_EQ(waitForLine(*preview, said, "SOLVED", 20000), QStringLiteral("SOLVED")) << said.toStdString();
    ASSERT_TRUE(preview->waitForFinished(20000));
    EXPECT_EQ(preview->exitCode(), 0);
    said += preview->readAllStandardOutput();
    EXPECT_EQ(said.count("SOLVED"), 1);
    QFile state(stateFile());
    ASSERT_TRUE(state.open(QIODevice::ReadOnly));
    EXPECT_EQ(state.readAll(), stateBefore);
}

TEST_F(MissionPreviewXvfbTest, ArgumentsPickTheMissionShownInTheTitle)
{
    // The second case shows that "clicks", given without a difficulty, opens the Math mission
    // instead of ending the program.
    for (const auto& [arguments, title] : std::vector<std::pair<QStringList, QString>>{
             {{QStringLiteral("aim"), QStringLiteral("--difficulty"), QStringLiteral("9")},
              QStringLiteral("Aim Trainer")},
             {{QStringLiteral("clicks")}, QStringLiteral("Math")},
         }) {
        auto preview = startPreview(arguments);
        // A fresh buffer for each program, or the wait would find the window line of the one
        // before.
        QByteArray said;
        const QString windowLine = waitForLine(*preview, said, "window ", 20000);
        ASSERT_FALSE(windowLine.isEmpty()) << whatWasSaid(*preview);
        EXPECT_EQ(runOnDisplay(xdotool, {QStringLiteral("getwindowname"), windowLine.mid(7)}, display),
                  title + QStringLiteral(" \u00B7 preview"));
        // Nobody solves this mission, so the program would not end by itself. It is stopped before
        // the next one opens its window on the same display.
        stop(*preview);
    }
    QFile state(stateFile());
    ASSERT_TRUE(state.open(QIODevice::ReadOnly));
    // Being killed in the middle of a mission must not change the file either.
    EXPECT_EQ(state.readAll(), stateBefore);
}

} // namespace
